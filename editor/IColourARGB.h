#pragma once

#include <cstdint>

// A colour of four channels, each 0 to 255, straight alpha.
struct IColourARGB
{
  int32_t A = 0;
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;

  // The pixel word (A << 24) | (R << 16) | (G << 8) | B; channels above 255
  // lose their high bits.
  uint32_t Pack() const
  {
    return (static_cast<uint32_t>(A) << 24) | ((static_cast<uint32_t>(R) & 255u) << 16) |
           ((static_cast<uint32_t>(G) & 255u) << 8) | (static_cast<uint32_t>(B) & 255u);
  }

  static IColourARGB FromPixel(uint32_t word)
  {
    return IColourARGB{static_cast<int32_t>(word >> 24), static_cast<int32_t>((word >> 16) & 255u),
                       static_cast<int32_t>((word >> 8) & 255u), static_cast<int32_t>(word & 255u)};
  }
};

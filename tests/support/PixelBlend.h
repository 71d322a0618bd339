#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Pixel words (A << 24) | (R << 16) | (G << 8) | B as the tests compute
// them themselves, independent of the imaging kit.

inline int Channel(uint32_t word, int shift)
{
  return int((word >> shift) & 255u);
}

// Straight alpha: each channel of the opaque pixel below moves toward the
// pixel above by the latter's alpha.
inline uint32_t Over(uint32_t below, uint32_t above)
{
  const double alpha = Channel(above, 24) / 255.0;
  uint32_t result = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8)
  {
    const double d = Channel(below, shift);
    result |= uint32_t(std::lround(d + (Channel(above, shift) - d) * alpha)) << shift;
  }
  return result;
}

// The largest difference of the two pixels in a colour channel.
inline int ChannelDistance(uint32_t a, uint32_t b)
{
  int worst = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
  return worst;
}

#pragma once

#include <cstdint>

// Integer rectangle; R and B are exclusive. All four edges 0 is the empty
// rectangle, and nothing else is.
struct IRect
{
  int32_t L = 0;
  int32_t T = 0;
  int32_t R = 0;
  int32_t B = 0;

  bool IsEmpty() const { return L == 0 && T == 0 && R == 0 && B == 0; }
  int32_t Width() const { return R - L; }
  int32_t Height() const { return B - T; }

  bool Contains(int32_t x, int32_t y) const;

  // Rectangles that only touch give a zero-width or zero-height result,
  // not the empty one.
  IRect Intersect(const IRect& other) const;

  bool operator==(const IRect& other) const
  {
    return L == other.L && T == other.T && R == other.R && B == other.B;
  }
  bool operator!=(const IRect& other) const { return !(*this == other); }
};

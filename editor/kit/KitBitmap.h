#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Rectangle; right and bottom are exclusive. The resampling blits take source
// rectangles in floats, where pixel (i, j) covers [i, i + 1) × [j, j + 1).
template <typename T>
struct KitRectOf
{
  T left = 0;
  T top = 0;
  T right = 0;
  T bottom = 0;

  bool IsEmpty() const { return !(right > left && bottom > top); }
  // As doubles, so that integer rectangles spanning the whole int range cannot overflow.
  double Width() const { return static_cast<double>(right) - left; }
  double Height() const { return static_cast<double>(bottom) - top; }
};

using KitRect = KitRectOf<int>;
using KitRectF = KitRectOf<float>;

// The size of an image, as a decoder's header read gives it.
struct KitSize
{
  int width = 0;
  int height = 0;
};

// A view of 32-bit pixels: words (A << 24) | (R << 16) | (G << 8) | B, straight
// alpha, rows from top to bottom, `span` words from one row to the next.
// Memory bitmaps and the Windows system bitmap both hand out this view, so every
// kit operation works on either.
struct KitBitmap
{
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int span = 0;

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * span; }

  // The part of the rectangle inside the bitmap; all zero when they don't meet.
  KitRect Clip(const KitRect& rect) const
  {
    const KitRect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                          std::min(rect.right, width), std::min(rect.bottom, height)};
    return clipped.IsEmpty() ? KitRect{} : clipped;
  }
};

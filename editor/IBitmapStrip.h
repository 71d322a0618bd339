#pragma once

#include "core/IRect.h"

#include <cstdint>

class KitMemoryBitmap;

// A decoded bitmap holding frameCount frames stacked from top to bottom. The
// bitmap cache owns the bitmap; strips are copied by value and free nothing.
struct IBitmapStrip
{
  KitMemoryBitmap* bitmap = nullptr;
  int32_t width = 0;
  int32_t height = 0; // all frames
  int32_t frameCount = 1;
  // The same frames at twice the size, for panels drawn larger; none when
  // the module has no such bitmap.
  KitMemoryBitmap* hiRes = nullptr;

  // A strip without frames counts as one frame.
  int32_t FrameHeight() const;
  // The rectangle one frame covers with its top-left corner at (x, y).
  IRect FrameArea(int32_t x, int32_t y) const { return IRect{x, y, x + width, y + FrameHeight()}; }

  // 1-based frame that shows a normalised value: 0 the first, 1 the last.
  int32_t FrameIndex(double value) const;
  // First source row of that frame.
  int32_t FrameTopRow(double value) const;
};

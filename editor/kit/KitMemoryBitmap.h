#pragma once

#include <memory>

#include "editor/kit/KitBitmap.h"

// A bitmap in plain memory, width × height words with no padding. When the memory
// can't be had it is 0 × 0, and every kit operation on it draws nothing.
class KitMemoryBitmap
{
public:
  KitMemoryBitmap() = default;
  KitMemoryBitmap(int initialWidth, int initialHeight);

  // A new surface of the given size, all words 0; the old pixels are not kept.
  // The same size changes nothing. False (and 0 × 0) when the memory can't be had.
  bool Resize(int width, int height);

  KitBitmap View() const { return {memory.get(), width, height, width}; }
  int Width() const { return width; }
  int Height() const { return height; }
  int Span() const { return width; }
  uint32_t* Pixels() const { return memory.get(); }

private:
  std::unique_ptr<uint32_t[]> memory;
  int width = 0;
  int height = 0;
};

#include "editor/kit/KitMemoryBitmap.h"

#include <cstddef>
#include <cstdint>
#include <new>

KitMemoryBitmap::KitMemoryBitmap(int initialWidth, int initialHeight)
{
  Resize(initialWidth, initialHeight);
}

bool KitMemoryBitmap::Resize(int newWidth, int newHeight)
{
  if (newWidth == width && newHeight == height) return true;
  memory.reset();
  width = 0;
  height = 0;
  if (newWidth <= 0 || newHeight <= 0) return newWidth >= 0 && newHeight >= 0;
  const size_t count = static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight);
  if (count > PTRDIFF_MAX / sizeof(uint32_t)) return false;
  memory.reset(new (std::nothrow) uint32_t[count]());
  if (!memory) return false;
  width = newWidth;
  height = newHeight;
  return true;
}

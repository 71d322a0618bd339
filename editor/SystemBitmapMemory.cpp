// Without a window system the back buffer is plain memory.
#include "editor/SystemBitmap.h"

#include <cstdint>
#include <new>

SystemBitmap::~SystemBitmap()
{
  Release();
}

void SystemBitmap::Release()
{
  delete[] static_cast<uint32_t*>(surface);
  surface = nullptr;
  view = KitBitmap{};
}

bool SystemBitmap::Resize(int width, int height)
{
  if (surface && width == view.width && height == view.height) return true;
  Release();
  if (width <= 0 || height <= 0) return false;
  uint32_t* pixels = new (std::nothrow) uint32_t[size_t(width) * size_t(height)]();
  if (!pixels) return false;
  surface = pixels;
  view = KitBitmap{pixels, width, height, width};
  return true;
}

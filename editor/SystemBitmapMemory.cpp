// Without a window system the back buffer is plain memory.
#include "editor/SystemBitmap.h"

#include <cstdint>
#include <cstdlib>

SystemBitmap::~SystemBitmap()
{
  Release();
}

void SystemBitmap::Release()
{
  std::free(surface);
  surface = nullptr;
  view = KitBitmap{};
}

bool SystemBitmap::Resize(int width, int height)
{
  if (surface && width == view.width && height == view.height) return true;
  Release();
  if (width <= 0 || height <= 0) return false;
  // calloc, not new[]: memory fresh from the system is zero already, so an
  // instance whose editor never paints touches none of its pages.
  auto* pixels = static_cast<uint32_t*>(std::calloc(size_t(width) * size_t(height), 4));
  if (!pixels) return false;
  surface = pixels;
  view = KitBitmap{pixels, width, height, width};
  return true;
}

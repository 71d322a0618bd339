// The back buffer as a device-independent section in a memory device context.
#include "editor/SystemBitmap.h"

#include <windows.h>

SystemBitmap::~SystemBitmap()
{
  Release();
}

void SystemBitmap::Release()
{
  if (deviceContext)
  {
    SelectObject(static_cast<HDC>(deviceContext), static_cast<HGDIOBJ>(previousObject));
    DeleteDC(static_cast<HDC>(deviceContext));
  }
  if (surface) DeleteObject(static_cast<HBITMAP>(surface));
  surface = deviceContext = previousObject = nullptr;
  view = KitBitmap{};
}

bool SystemBitmap::Resize(int width, int height)
{
  if (surface && width == view.width && height == view.height) return true;
  Release();
  if (width <= 0 || height <= 0) return false;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height; // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc)
  {
    DeleteObject(section);
    return false;
  }
  surface = section;
  deviceContext = dc;
  previousObject = SelectObject(dc, section);
  view = KitBitmap{static_cast<uint32_t*>(bits), width, height, width};
  return true;
}

#include "tests/windows/ScreenCapture.h"

#include <cstring>

namespace
{

// Pixels drawn by `draw` into a top-down 32-bit bitmap compatible with the
// window's device context.
template <class Draw>
std::vector<uint32_t> PixelsDrawnBy(HWND window, int width, int height, Draw draw)
{
  std::vector<uint32_t> pixels(size_t(width) * height);
  const HDC screen = GetDC(window);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height; // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, section);
  draw(memory, screen);
  GdiFlush();
  std::memcpy(pixels.data(), bits, pixels.size() * sizeof(uint32_t));
  SelectObject(memory, previous);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
  return pixels;
}

} // namespace

std::vector<uint32_t> CaptureWindow(HWND window, int width, int height)
{
  return PixelsDrawnBy(window, width, height,
                       [&](HDC memory, HDC screen)
                       { BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY); });
}

std::vector<uint32_t> RenderWindow(HWND window, int width, int height)
{
  return PixelsDrawnBy(window, width, height,
                       [&](HDC memory, HDC) { PrintWindow(window, memory, 0); });
}

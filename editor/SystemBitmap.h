#pragma once

#include "editor/kit/KitBitmap.h"

// The back buffer's surface: on Windows a 32-bit top-down device-independent
// section selected into a memory device context, so the window system can
// draw into it and copy from it; elsewhere plain memory with the same layout.
class SystemBitmap
{
public:
  SystemBitmap() = default;
  ~SystemBitmap();
  SystemBitmap(const SystemBitmap&) = delete;
  SystemBitmap& operator=(const SystemBitmap&) = delete;

  // A new surface of the size, all words 0; the same size changes nothing.
  // False, and 0 × 0, when it cannot be had.
  bool Resize(int width, int height);
  KitBitmap View() const { return view; }
  // The memory device context (an HDC) on Windows; none elsewhere.
  void* DeviceContext() const { return deviceContext; }

private:
  void Release();

  KitBitmap view;
  void* surface = nullptr;
  void* deviceContext = nullptr;
  [[maybe_unused]] void* previousObject = nullptr; // what the device context held first
};

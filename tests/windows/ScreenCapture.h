#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// What the screen shows of a window's client area, read back through the
// window's device context: words (A << 24) | (R << 16) | (G << 8) | B, rows
// from top to bottom, alpha set to 255 (the screen has none).
std::vector<uint32_t> CaptureWindow(HWND window, int width, int height);

// The window as it draws itself when asked to print into a bitmap of its
// own (WM_PRINT): its look, whatever the screen shows over it. Same format.
std::vector<uint32_t> RenderWindow(HWND window, int width, int height);

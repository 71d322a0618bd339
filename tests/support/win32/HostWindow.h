#pragma once

#include <windows.h>

// Windows of the test's own standing in for the host's.

// A visible top-level window with a border (so its client area does not start
// where the window does), at its own place on the screen for each index 0 to
// 3, back at that place and size on every call. Made once per test program
// and left open until it ends: without a window manager, as under Xvfb, Wine
// waits two seconds whenever it takes a window off the screen.
HWND HostFrame(int index);

// A plain child panel inside another window, destroyed with the object.
class HostPanel
{
public:
  HostPanel(HWND parent, int x, int y, int width, int height);
  ~HostPanel();
  HostPanel(const HostPanel&) = delete;
  HostPanel& operator=(const HostPanel&) = delete;

  HWND Handle() const { return handle; }

private:
  HWND handle = nullptr;
};

// The first child window of the class (compared without regard to case), or none.
HWND ChildOfClass(HWND parent, const char* className);

// Screen rectangle and size of a window, and its place in its parent's client area.
struct WindowPlace
{
  RECT screen;
  POINT inParent;
  int width;
  int height;
};
WindowPlace PlaceOf(HWND window);

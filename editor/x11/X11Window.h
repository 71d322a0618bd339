#pragma once

#include "core/IRect.h"
#include "editor/kit/KitBitmap.h"
#include "editor/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <memory>

// The editor's own connection to the X server and its window there: a child
// of the host's window that shows 32-bit pixels put from the back buffer,
// through shared memory where the server offers it.
class X11Window
{
public:
  // The input the editor reads from its window.
  static constexpr long kEventMask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | KeyPressMask;

  X11Window() = default;
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  // Opens a connection and maps a window of the size at 0,0 of the parent.
  // False, with nothing left open, when there is no display, the parent is
  // not a window, or the screen's pixels are not 32-bit words of the back
  // buffer's layout.
  bool Open(Window parent, int width, int height);
  void Close();
  // The window and its shared image take the new size.
  void Resize(int width, int height);
  bool IsOpen() const { return display != nullptr; }
  Display* Connection() const { return display; }
  Window Id() const { return window; }
  bool UsesSharedMemory() const { return shared.shmaddr != nullptr; }

  // Sends the area of the pixels (the size of the window) to the same place
  // of the window.
  void Put(const KitBitmap& pixels, const IRect& area);
  // A window of the same connection inside the editor's, unmapped.
  Window CreateChild(const IRect& place, long eventMask) const;
  // Sends the pixels to the whole of a child window of their size.
  void PutToChild(Window child, const KitBitmap& pixels) const;

private:
  // Whether every request so far was carried out.
  bool RequestsSucceeded() { return !trap->SyncFailed(); }
  bool SupportsBackBufferPixels() const;
  Window CreateWindowIn(Window parent, const IRect& place, long eventMask) const;
  void SetEmbedInfo() const;
  void AttachSharedImage(int width, int height);
  void DetachSharedImage();
  XImage* WrapPixels(const KitBitmap& pixels) const;

  Display* display = nullptr;
  std::unique_ptr<X11ErrorTrap> trap;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  XShmSegmentInfo shared{};
  XImage* sharedImage = nullptr;
};

#pragma once

#include "core/IRect.h"
#include "editor/kit/KitBitmap.h"
#include "editor/x11/X11KeyMap.h"
#include "editor/x11/X11SharedImage.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstddef>
#include <memory>

// The editor's own connection to the X server and its window there: a child
// of the host's window that shows 32-bit pixels put from the back buffer,
// through shared memory where the server offers it. A protocol error comes
// back on this connection alone, and a server that goes away breaks only
// it: nothing of the process's is touched.
class X11Window
{
public:
  // The input the editor reads from its window.
  static constexpr uint32_t kEventMask =
      XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
      XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS;

  X11Window() = default;
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  // Connects to the display that DISPLAY names and maps a window of the
  // size at 0,0 of the parent. False, with nothing left open, when there is
  // no server, the parent is not a window, or the screen's pixels are not
  // 32-bit words of the back buffer's layout.
  bool Open(xcb_window_t parent, int width, int height);
  // Destroys the window and disconnects; on a broken connection only the
  // editor's own side is let go.
  void Close();
  // The window and its shared memory take the new size.
  void Resize(int width, int height);
  bool IsOpen() const { return connection != nullptr; }
  // Whether the connection has broken (the server went away, or sent what
  // cannot be read); nothing reaches the server any more.
  bool Broken() const;
  xcb_connection_t* Connection() const { return connection; }
  xcb_window_t Id() const { return window; }
  int FileDescriptor() const;
  // The screen's Xft.dpi from the root window's resource database; 0 when
  // it has none.
  double ScreenDpi() const;
  bool UsesSharedMemory() const { return shared.IsAttached(); }
  const X11KeyMap& Keys() const { return keys; }

  // The next event that has arrived, to be freed by the caller; none when
  // there is no more for now. A change of the keyboard mapping is taken
  // here.
  xcb_generic_event_t* NextEvent();
  // The same among the events already read from the socket (while waiting
  // for a reply): once they are taken, a new event makes the connection's
  // descriptor readable.
  xcb_generic_event_t* NextReadEvent();
  // Sends what is waiting to be sent.
  void Flush();
  // Waits until the server has carried out every request so far.
  void Sync();

  // Sends the area of the pixels (the size of the window) to the same place
  // of the window.
  void Put(const KitBitmap& pixels, const IRect& area);
  // A window of the same connection inside the editor's, unmapped.
  xcb_window_t CreateChild(const IRect& place, uint32_t eventMask);
  // Sends the pixels to the whole of a child window of their size.
  void PutToChild(xcb_window_t child, const KitBitmap& pixels);

private:
  xcb_generic_event_t* Taken(xcb_generic_event_t* event);
  bool ChooseScreenOf(xcb_window_t parent);
  bool ChooseVisual();
  // The request, to be checked or discarded.
  xcb_void_cookie_t CreateWindowIn(xcb_window_t id, xcb_window_t parent, const IRect& place,
                                   uint32_t eventMask);
  void SetEmbedInfo();
  // Through the socket, in requests the server accepts, in its byte order.
  void PutThroughSocket(xcb_drawable_t target, const KitBitmap& pixels, const KitRect& r);

  xcb_connection_t* connection = nullptr;
  const xcb_screen_t* screen = nullptr;
  xcb_visualid_t visual = 0;
  uint8_t depth = 0;
  bool swapBytes = false;
  uint32_t maximumRequestBytes = 0;
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;
  X11SharedImage shared;
  X11KeyMap keys;
  // The rows of one put through the socket.
  std::unique_ptr<uint32_t[]> staging;
  size_t stagingWords = 0;
};

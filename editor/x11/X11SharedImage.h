#pragma once

#include "editor/kit/KitBitmap.h"

#include <xcb/xcb.h>
#include <xcb/shm.h>

#include <cstdint>

// A shared memory segment that the X server reads the editor's pixels from
// (MIT-SHM), which spares it a copy of every pixel through the socket. Only
// a server on this machine can attach one.
class X11SharedImage
{
public:
  X11SharedImage() = default;
  X11SharedImage(const X11SharedImage&) = delete;
  X11SharedImage& operator=(const X11SharedImage&) = delete;

  // A segment of 32-bit pixels of the size. False, with nothing attached,
  // when the server has no MIT-SHM or cannot attach it.
  bool Attach(xcb_connection_t* connection, int width, int height);
  void Detach();
  bool IsAttached() const { return pixels != nullptr; }
  // Whether it holds the whole of a picture of the size.
  bool Holds(int width, int height) const { return width <= columns && height <= rows; }

  // Copies the rectangle of the picture into the segment and has the server
  // draw it at the same place of the drawable. The picture must fit.
  void Put(xcb_drawable_t target, xcb_gcontext_t gc, uint8_t depth, const KitBitmap& picture,
           const KitRect& r);

private:
  void WaitUntilRead();

  xcb_connection_t* connection = nullptr;
  xcb_shm_seg_t segment = 0;
  uint32_t* pixels = nullptr;
  int columns = 0;
  int rows = 0;
  // A reply the server sends once it has drawn the last put; the segment is
  // written again only after it.
  bool readPending = false;
  xcb_get_input_focus_cookie_t afterLastPut{};
};

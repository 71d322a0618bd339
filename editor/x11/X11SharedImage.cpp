#include "editor/x11/X11SharedImage.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

bool X11SharedImage::Attach(xcb_connection_t* server, int width, int height)
{
  Detach();
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(server, &xcb_shm_id);
  if (!shm || !shm->present || width <= 0 || height <= 0) return false;
  const int id = shmget(IPC_PRIVATE, size_t(width) * size_t(height) * 4, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1))
  {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  const xcb_shm_seg_t newSegment = xcb_generate_id(server);
  xcb_generic_error_t* error =
      xcb_request_check(server, xcb_shm_attach_checked(server, newSegment, uint32_t(id), 0));
  // Marked for removal now: the segment goes when both sides have let go,
  // even if this process ends without closing the editor.
  shmctl(id, IPC_RMID, nullptr);
  if (error)
  {
    std::free(error);
    shmdt(address);
    return false;
  }
  connection = server;
  segment = newSegment;
  pixels = static_cast<uint32_t*>(address);
  columns = width;
  rows = height;
  return true;
}

void X11SharedImage::Detach()
{
  if (!pixels) return;
  if (readPending) xcb_discard_reply(connection, afterLastPut.sequence);
  xcb_shm_detach(connection, segment);
  // The server keeps its own mapping until it has read the detach.
  shmdt(pixels);
  pixels = nullptr;
  readPending = false;
  connection = nullptr;
  columns = rows = 0;
}

void X11SharedImage::WaitUntilRead()
{
  if (!readPending) return;
  // None when the connection has broken; there is no reader left then.
  std::free(xcb_get_input_focus_reply(connection, afterLastPut, nullptr));
  readPending = false;
}

void X11SharedImage::Put(xcb_drawable_t target, xcb_gcontext_t gc, uint8_t depth,
                         const KitBitmap& picture, const KitRect& r)
{
  WaitUntilRead();
  const size_t width = size_t(r.right - r.left);
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(pixels + size_t(y) * size_t(columns) + size_t(r.left), picture.Row(y) + r.left,
                width * 4);
  xcb_shm_put_image(connection, target, gc, uint16_t(columns), uint16_t(rows), uint16_t(r.left),
                    uint16_t(r.top), uint16_t(width), uint16_t(r.bottom - r.top), int16_t(r.left),
                    int16_t(r.top), depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
  // Answered after the server has drawn: the next put waits for it, by when
  // it has long arrived.
  afterLastPut = xcb_get_input_focus(connection);
  readPending = true;
}

#include "editor/x11/X11Window.h"

#include "editor/x11/XftDpi.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace
{

constexpr uint32_t kRedMask = 0xFF0000;
constexpr uint32_t kGreenMask = 0x00FF00;
constexpr uint32_t kBlueMask = 0x0000FF;
constexpr int kBitsPerPixel = 32;
// The XEmbed information: protocol version 0, mapped by the client itself.
constexpr uint32_t kXEmbedVersion = 0;
constexpr uint32_t kXEmbedMapped = 1;
constexpr uint32_t kPutImageHeaderBytes = 24;
constexpr int kConnectAttempts = 5;
constexpr auto kConnectPause = std::chrono::milliseconds(2);

// A busy server's queue of new connections can be full for a moment, and the
// connection then fails at once instead of waiting; a server that is not
// there fails every attempt just as fast.
xcb_connection_t* Connect()
{
  for (int attempt = 1;; ++attempt)
  {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) return connection;
    xcb_disconnect(connection);
    if (attempt == kConnectAttempts) return nullptr;
    std::this_thread::sleep_for(kConnectPause);
  }
}

bool RequestFailed(xcb_connection_t* connection, xcb_void_cookie_t request)
{
  xcb_generic_error_t* error = xcb_request_check(connection, request);
  std::free(error);
  return error != nullptr || xcb_connection_has_error(connection);
}

bool ThisMachineIsLittleEndian()
{
  const uint32_t probe = 1;
  uint8_t first = 0;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}

} // namespace

X11Window::~X11Window()
{
  Close();
}

bool X11Window::Open(xcb_window_t parent, int width, int height)
{
  Close();
  if (!parent) return false;
  connection = Connect();
  if (!connection) return false;
  const xcb_window_t created = xcb_generate_id(connection);
  if (!ChooseScreenOf(parent) || !ChooseVisual() ||
      RequestFailed(connection,
                    CreateWindowIn(created, parent, IRect{0, 0, width, height}, kEventMask)))
  {
    Close();
    return false;
  }
  window = created;
  gc = xcb_generate_id(connection);
  const uint32_t noExposures = 0;
  xcb_create_gc(connection, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  SetEmbedInfo();
  keys.Load(connection);
  // Also switches on big requests where the server has them.
  maximumRequestBytes = uint32_t(std::min<uint64_t>(
      uint64_t(xcb_get_maximum_request_length(connection)) * 4, uint64_t(UINT32_MAX)));
  shared.Attach(connection, width, height);
  xcb_map_window(connection, window);
  Flush();
  return true;
}

double X11Window::ScreenDpi() const
{
  if (!connection || !screen) return 0.0;
  constexpr uint32_t kLongs = 1u << 16; // far more than a resource database holds
  const xcb_get_property_cookie_t cookie = xcb_get_property(
      connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, kLongs);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (!reply) return 0.0;
  const double dpi = XftDpi(static_cast<const char*>(xcb_get_property_value(reply)),
                            size_t(xcb_get_property_value_length(reply)));
  std::free(reply);
  return dpi;
}

void X11Window::Close()
{
  if (!connection) return;
  shared.Detach();
  // The window may be gone with a host window destroyed first; the error
  // comes back to this connection, which nobody reads any more.
  if (window) xcb_destroy_window(connection, window);
  // Gone from the screen before the host hears that the editor closed.
  Sync();
  xcb_disconnect(connection);
  connection = nullptr;
  screen = nullptr;
  window = 0;
  gc = 0;
}

bool X11Window::Broken() const
{
  return connection && xcb_connection_has_error(connection);
}

int X11Window::FileDescriptor() const
{
  return connection ? xcb_get_file_descriptor(connection) : -1;
}

void X11Window::Resize(int width, int height)
{
  if (!connection) return;
  shared.Detach();
  const uint32_t size[2] = {uint32_t(width), uint32_t(height)};
  xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       size);
  shared.Attach(connection, width, height);
}

xcb_generic_event_t* X11Window::NextEvent()
{
  return connection ? Taken(xcb_poll_for_event(connection)) : nullptr;
}

xcb_generic_event_t* X11Window::NextReadEvent()
{
  return connection ? Taken(xcb_poll_for_queued_event(connection)) : nullptr;
}

xcb_generic_event_t* X11Window::Taken(xcb_generic_event_t* event)
{
  if (event && (event->response_type & 0x7F) == XCB_MAPPING_NOTIFY &&
      reinterpret_cast<xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_KEYBOARD)
    keys.Load(connection);
  return event;
}

void X11Window::Flush()
{
  if (connection) xcb_flush(connection);
}

void X11Window::Sync()
{
  if (connection)
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The screen whose root the parent stands under: a host may put its window
// on any screen of the display.
bool X11Window::ChooseScreenOf(xcb_window_t parent)
{
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, parent), nullptr);
  if (!geometry) return false;
  const xcb_window_t root = geometry->root;
  std::free(geometry);
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
    if (it.data->root == root) screen = it.data;
  return screen != nullptr;
}

// The back buffer's words are (A << 24) | (R << 16) | (G << 8) | B: the
// layout of a true-colour screen of depth 24 or 32 with 32 bits a pixel.
bool X11Window::ChooseVisual()
{
  depth = screen->root_depth;
  visual = screen->root_visual;
  if (depth != 24 && depth != 32) return false;
  bool masksFit = false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == visual)
        masksFit = v.data->red_mask == kRedMask && v.data->green_mask == kGreenMask &&
                   v.data->blue_mask == kBlueMask;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  bool wordsFit = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    wordsFit = wordsFit || (f.data->depth == depth && f.data->bits_per_pixel == kBitsPerPixel);
  swapBytes = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != ThisMachineIsLittleEndian();
  return masksFit && wordsFit;
}

xcb_void_cookie_t X11Window::CreateWindowIn(xcb_window_t id, xcb_window_t parent,
                                            const IRect& place, uint32_t eventMask)
{
  // No background: the server never clears the window, every pixel on the
  // screen comes from the editor. In the order of the value mask's bits.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, eventMask, screen->default_colormap};
  return xcb_create_window_checked(
      connection, depth, id, parent, int16_t(place.L), int16_t(place.T), uint16_t(place.Width()),
      uint16_t(place.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
}

void X11Window::SetEmbedInfo()
{
  static const char kName[] = "_XEMBED_INFO";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (!atom) return;
  const uint32_t data[2] = {kXEmbedVersion, kXEmbedMapped};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom->atom, atom->atom, 32, 2,
                      data);
  std::free(atom);
}

void X11Window::Put(const KitBitmap& pixels, const IRect& area)
{
  const KitRect r = pixels.Clip(KitRect{area.L, area.T, area.R, area.B});
  if (!connection || r.IsEmpty()) return;
  if (shared.IsAttached() && shared.Holds(pixels.width, pixels.height))
    shared.Put(window, gc, depth, pixels, r);
  else
    PutThroughSocket(window, pixels, r);
}

xcb_window_t X11Window::CreateChild(const IRect& place, uint32_t eventMask)
{
  const xcb_window_t child = xcb_generate_id(connection);
  // An error would come back as an event, which the editor passes over.
  xcb_discard_reply(connection, CreateWindowIn(child, window, place, eventMask).sequence);
  return child;
}

void X11Window::PutToChild(xcb_window_t child, const KitBitmap& pixels)
{
  PutThroughSocket(child, pixels, KitRect{0, 0, pixels.width, pixels.height});
}

void X11Window::PutThroughSocket(xcb_drawable_t target, const KitBitmap& pixels, const KitRect& r)
{
  const int width = r.right - r.left;
  const uint32_t rowBytes = uint32_t(width) * 4;
  const int rowsEach = std::min(
      std::max(1, int((maximumRequestBytes - kPutImageHeaderBytes) / rowBytes)), r.bottom - r.top);
  const size_t words = size_t(width) * size_t(rowsEach);
  if (stagingWords < words)
  {
    staging.reset(new (std::nothrow) uint32_t[words]);
    stagingWords = staging ? words : 0;
    if (!staging) return;
  }
  for (int top = r.top; top < r.bottom; top += rowsEach)
  {
    const int rows = std::min(rowsEach, r.bottom - top);
    uint32_t* out = staging.get();
    for (int y = top; y < top + rows; ++y, out += width)
    {
      const uint32_t* in = pixels.Row(y) + r.left;
      if (swapBytes)
        std::transform(in, in + width, out, [](uint32_t word) { return __builtin_bswap32(word); });
      else
        std::memcpy(out, in, rowBytes);
    }
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target, gc, uint16_t(width),
                  uint16_t(rows), int16_t(r.left), int16_t(top), 0, depth,
                  uint32_t(rows) * rowBytes, reinterpret_cast<const uint8_t*>(staging.get()));
  }
}

#include "editor/x11/X11Window.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace
{

constexpr unsigned long kRedMask = 0xFF0000;
constexpr unsigned long kGreenMask = 0x00FF00;
constexpr unsigned long kBlueMask = 0x0000FF;
constexpr int kBitsPerPixel = 32;
// The XEmbed information: protocol version 0, mapped by the client itself.
constexpr unsigned long kXEmbedVersion = 0;
constexpr unsigned long kXEmbedMapped = 1;
constexpr int kConnectAttempts = 5;
constexpr auto kConnectPause = std::chrono::milliseconds(2);

// A busy server's queue of new connections can be full for a moment, and the
// connection then fails at once instead of waiting; a server that is not
// there fails every attempt just as fast.
Display* Connect()
{
  for (int attempt = 1;; ++attempt)
  {
    if (Display* display = XOpenDisplay(nullptr)) return display;
    if (attempt == kConnectAttempts) return nullptr;
    std::this_thread::sleep_for(kConnectPause);
  }
}

} // namespace

X11Window::~X11Window()
{
  Close();
}

bool X11Window::Open(Window parent, int width, int height)
{
  Close();
  if (!parent) return false;
  display = Connect();
  if (!display) return false;
  trap = std::make_unique<X11ErrorTrap>(display);
  visual = DefaultVisual(display, DefaultScreen(display));
  depth = DefaultDepth(display, DefaultScreen(display));
  if (SupportsBackBufferPixels())
    window = CreateWindowIn(parent, IRect{0, 0, width, height}, kEventMask);
  if (!window || !RequestsSucceeded())
  {
    Close();
    return false;
  }
  gc = XCreateGC(display, window, 0, nullptr);
  SetEmbedInfo();
  AttachSharedImage(width, height);
  XMapWindow(display, window);
  XFlush(display);
  return true;
}

void X11Window::Close()
{
  if (!display) return;
  DetachSharedImage();
  if (gc) XFreeGC(display, gc);
  // The window may be gone with a host window destroyed first; the trap
  // takes the error.
  if (window) XDestroyWindow(display, window);
  trap->SyncFailed();
  gc = nullptr;
  window = 0;
  trap.reset();
  XCloseDisplay(display);
  display = nullptr;
}

void X11Window::Resize(int width, int height)
{
  if (!display) return;
  DetachSharedImage();
  XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  AttachSharedImage(width, height);
}

// The back buffer's words are (A << 24) | (R << 16) | (G << 8) | B: the
// layout of a true-colour screen of depth 24 or 32 with 32 bits a pixel.
bool X11Window::SupportsBackBufferPixels() const
{
  if (visual->red_mask != kRedMask || visual->green_mask != kGreenMask ||
      visual->blue_mask != kBlueMask || (depth != 24 && depth != 32))
    return false;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool found = false;
  for (int i = 0; i < count; ++i)
    found = found || (formats[i].depth == depth && formats[i].bits_per_pixel == kBitsPerPixel);
  if (formats) XFree(formats);
  return found;
}

Window X11Window::CreateWindowIn(Window parent, const IRect& place, long eventMask) const
{
  XSetWindowAttributes attributes{};
  // No background: the server never clears the window, every pixel on the
  // screen comes from the editor.
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  attributes.colormap = DefaultColormap(display, DefaultScreen(display));
  attributes.event_mask = eventMask;
  return XCreateWindow(display, parent, place.L, place.T, static_cast<unsigned>(place.Width()),
                       static_cast<unsigned>(place.Height()), 0, depth, InputOutput, visual,
                       CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
}

void X11Window::SetEmbedInfo() const
{
  const Atom info = XInternAtom(display, "_XEMBED_INFO", False);
  const unsigned long data[2] = {kXEmbedVersion, kXEmbedMapped};
  XChangeProperty(display, window, info, info, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data), 2);
}

// Shared memory spares the server a copy of every pixel through the socket.
// A server on another machine refuses the segment, and the plain path stays.
void X11Window::AttachSharedImage(int width, int height)
{
  if (!XShmQueryExtension(display)) return;
  sharedImage =
      XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shared,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!sharedImage) return;
  shared.shmid =
      shmget(IPC_PRIVATE, size_t(sharedImage->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
  void* address = shared.shmid >= 0 ? shmat(shared.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (address == reinterpret_cast<void*>(-1))
  {
    if (shared.shmid >= 0) shmctl(shared.shmid, IPC_RMID, nullptr);
    DetachSharedImage();
    return;
  }
  shared.shmaddr = sharedImage->data = static_cast<char*>(address);
  shared.readOnly = False;
  const bool attached = XShmAttach(display, &shared) && RequestsSucceeded();
  // Marked for removal now: the segment goes when both sides have let go,
  // even if this process ends without closing the editor.
  shmctl(shared.shmid, IPC_RMID, nullptr);
  if (!attached)
  {
    shmdt(shared.shmaddr);
    shared.shmaddr = nullptr;
    DetachSharedImage();
  }
}

void X11Window::DetachSharedImage()
{
  if (shared.shmaddr)
  {
    XShmDetach(display, &shared);
    XSync(display, False);
    shmdt(shared.shmaddr);
  }
  if (sharedImage)
  {
    sharedImage->data = nullptr;
    XDestroyImage(sharedImage);
  }
  sharedImage = nullptr;
  shared = XShmSegmentInfo{};
}

XImage* X11Window::WrapPixels(const KitBitmap& pixels) const
{
  XImage* image =
      XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                   reinterpret_cast<char*>(pixels.pixels), static_cast<unsigned>(pixels.width),
                   static_cast<unsigned>(pixels.height), kBitsPerPixel, pixels.span * 4);
  // The words lie in this machine's order; Xlib converts for a server of
  // the other one.
  if (image) image->byte_order = LSBFirst;
  return image;
}

void X11Window::Put(const KitBitmap& pixels, const IRect& area)
{
  const KitRect r = pixels.Clip(KitRect{area.L, area.T, area.R, area.B});
  if (!display || r.IsEmpty()) return;
  const unsigned width = static_cast<unsigned>(r.right - r.left);
  const unsigned height = static_cast<unsigned>(r.bottom - r.top);
  if (UsesSharedMemory() && pixels.width <= sharedImage->width &&
      pixels.height <= sharedImage->height)
  {
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(sharedImage->data + size_t(y) * size_t(sharedImage->bytes_per_line) +
                      size_t(r.left) * 4,
                  pixels.Row(y) + r.left, size_t(width) * 4);
    XShmPutImage(display, window, gc, sharedImage, r.left, r.top, r.left, r.top, width, height,
                 False);
    // The segment is written again on the next paint: the server must have
    // read it by then.
    XSync(display, False);
    return;
  }
  XImage* image = WrapPixels(pixels);
  if (!image) return;
  XPutImage(display, window, gc, image, r.left, r.top, r.left, r.top, width, height);
  image->data = nullptr;
  XDestroyImage(image);
}

Window X11Window::CreateChild(const IRect& place, long eventMask) const
{
  return CreateWindowIn(window, place, eventMask);
}

void X11Window::PutToChild(Window child, const KitBitmap& pixels) const
{
  XImage* image = WrapPixels(pixels);
  if (!image) return;
  XPutImage(display, child, gc, image, 0, 0, 0, 0, static_cast<unsigned>(pixels.width),
            static_cast<unsigned>(pixels.height));
  image->data = nullptr;
  XDestroyImage(image);
}

#include "tests/x11/X11Host.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

Display* ConnectToDisplay()
{
  for (int attempt = 0; attempt < 10; ++attempt)
  {
    if (Display* display = XOpenDisplay(nullptr)) return display;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return nullptr;
}

X11Host::X11Host() : display(ConnectToDisplay())
{
  if (display) frame = NewFrame();
}

Window X11Host::NewFrame() const
{
  const int screen = DefaultScreen(display);
  const Window made =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kFrameWidth, kFrameHeight, 0,
                          BlackPixel(display, screen), BlackPixel(display, screen));
  XSelectInput(display, made, StructureNotifyMask);
  XMapWindow(display, made);
  // Mapped before anyone puts a window inside.
  XEvent event;
  do XWindowEvent(display, made, StructureNotifyMask, &event);
  while (event.type != MapNotify);
  return made;
}

X11Host::~X11Host()
{
  if (!display) return;
  DestroyFrame();
  XCloseDisplay(display);
}

void X11Host::DestroyFrame()
{
  if (frame) XDestroyWindow(display, frame);
  XSync(display, False);
  frame = 0;
}

Window X11Host::OnlyChild(Window parent) const
{
  Window root = 0;
  Window itsParent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &itsParent, &children, &count)) return 0;
  const Window child = count == 1 ? children[0] : 0;
  if (children) XFree(children);
  return child;
}

std::vector<uint32_t> X11Host::Capture(Window window, int x, int y, int width, int height) const
{
  std::vector<uint32_t> pixels;
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.reserve(size_t(width) * size_t(height));
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      pixels.push_back(0xFF000000u | uint32_t(XGetPixel(image, column, row) & 0xFFFFFFu));
  XDestroyImage(image);
  return pixels;
}

namespace
{

int CountBelow(Display* display, Window window)
{
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  int total = static_cast<int>(count);
  for (unsigned i = 0; i < count; ++i) total += CountBelow(display, children[i]);
  if (children) XFree(children);
  return total;
}

} // namespace

int X11Host::WindowCount() const
{
  return CountBelow(display, DefaultRootWindow(display));
}

void X11Host::MoveTo(Window window, int x, int y) const
{
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XSync(display, False);
}

void X11Host::Button(unsigned button, bool down) const
{
  XTestFakeButtonEvent(display, button, down, CurrentTime);
  XSync(display, False);
}

void X11Host::Click(unsigned button) const
{
  Button(button, true);
  Button(button, false);
}

void X11Host::Key(unsigned long keysym, bool down) const
{
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down, CurrentTime);
  XSync(display, False);
}

void X11Host::Tap(unsigned long keysym) const
{
  Key(keysym, true);
  Key(keysym, false);
}

void X11Host::Type(const char* text) const
{
  for (const char* c = text; *c; ++c)
  {
    const char name[2] = {*c, '\0'};
    KeySym symbol = XStringToKeysym(name);
    if (*c == '-') symbol = XStringToKeysym("minus");
    if (*c == '.') symbol = XStringToKeysym("period");
    Tap(symbol);
  }
}

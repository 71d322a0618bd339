#include "editor/x11/IGraphicsX11.h"

#include "editor/IControl.h"
#include "editor/PlatformGraphics.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>

namespace
{

constexpr unsigned kWheelUp = Button4;
constexpr unsigned kWheelDown = Button5;

unsigned ButtonMask(unsigned button)
{
  switch (button)
  {
    case Button1: return Button1Mask;
    case Button3: return Button3Mask;
    default: return 0;
  }
}

// The controls read the left and right buttons, shift, control and alt.
IPointerState PointerState(unsigned state)
{
  IPointerState pointer;
  pointer.leftButton = (state & Button1Mask) != 0;
  pointer.rightButton = (state & Button3Mask) != 0;
  pointer.shiftKey = (state & ShiftMask) != 0;
  pointer.controlKey = (state & ControlMask) != 0;
  pointer.altKey = (state & Mod1Mask) != 0;
  return pointer;
}

// The key numbers of the Windows key table; -1 for keys the editor swallows.
// Letters count whatever the shift state, as Windows' virtual keys do.
int KeyNumber(KeySym symbol)
{
  switch (symbol)
  {
    case XK_space: return 0;
    case XK_Up: return 1;
    case XK_Down: return 2;
    case XK_Left: return 3;
    case XK_Right: return 4;
    default: break;
  }
  if (symbol >= XK_0 && symbol <= XK_9) return 5 + static_cast<int>(symbol - XK_0);
  if (symbol >= XK_a && symbol <= XK_z) return 15 + static_cast<int>(symbol - XK_a);
  if (symbol >= XK_A && symbol <= XK_Z) return 15 + static_cast<int>(symbol - XK_A);
  return -1;
}

IRect Union(const IRect& a, const IRect& b)
{
  if (a.IsEmpty()) return b;
  return IRect{std::min(a.L, b.L), std::min(a.T, b.T), std::max(a.R, b.R), std::max(a.B, b.B)};
}

} // namespace

IGraphicsX11::IGraphicsX11(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond,
                           void* module)
  : IGraphicsHeadless(owner, panelWidth, panelHeight, framesPerSecond, module),
    displayNamed(XDisplayName(nullptr)[0] != '\0'),
    tickPeriod(std::chrono::milliseconds(1000 / framesPerSecond))
{
}

IGraphicsX11::~IGraphicsX11()
{
  CloseEditorWindow();
}

// ---- The window ----------------------------------------------------------

void* IGraphicsX11::OpenEditorWindow(void* parentWindow)
{
  CloseEditorWindow();
  const auto parent = static_cast<::Window>(reinterpret_cast<uintptr_t>(parentWindow));
  if (!displayNamed || !window.Open(parent, Width(), Height())) return nullptr;
  // The bitmaps are decoded when a window first shows them; without the
  // memory for that there is no editor to show.
  if (!DecodeLoadedBitmaps())
  {
    window.Close();
    return nullptr;
  }
  lastTick = std::chrono::steady_clock::now();
  // The first tick paints the whole panel.
  for (int i = 0; i < ControlCount(); ++i) Control(i)->MarkDirty(false);
  return WindowHandle();
}

void IGraphicsX11::CloseEditorWindow()
{
  // The field goes with the window; a later prompt can open a new one.
  entry.Close();
  window.Close();
  captured = false;
  swallowRelease = false;
}

void* IGraphicsX11::WindowHandle()
{
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window.Id()));
}

bool IGraphicsX11::HasWindow()
{
  return window.IsOpen();
}

void IGraphicsX11::ResizeEditor(int newWidth, int newHeight)
{
  // The field may refer to one of the controls the core is about to delete.
  entry.Close();
  IGraphicsHeadless::ResizeEditor(newWidth, newHeight);
  if (BackBuffer()) BackBuffer()->Resize(newWidth, newHeight);
  window.Resize(newWidth, newHeight);
}

bool IGraphicsX11::PresentToWindow(const IRect& area)
{
  // Without a window the back buffer is the final picture.
  if (BackBuffer()) window.Put(BackBuffer()->View(), area);
  return true;
}

// ---- Events and ticks ----------------------------------------------------

void IGraphicsX11::Idle()
{
  if (!window.IsOpen()) return;
  Display* display = window.Connection();
  IRect exposed;
  while (XPending(display) > 0)
  {
    XEvent event;
    XNextEvent(display, &event);
    if (entry.Owns(event.xany.window))
      entry.HandleEvent(event);
    else if (event.xany.window == window.Id())
      HandleEvent(event, exposed);
  }
  if (!exposed.IsEmpty()) PaintArea(exposed);
  const auto now = std::chrono::steady_clock::now();
  if (now - lastTick >= tickPeriod)
  {
    lastTick = now;
    TimerTick();
  }
  // Sends nothing when nothing was drawn.
  XFlush(display);
}

int IGraphicsX11::EventFileDescriptor() const
{
  return window.IsOpen() ? ConnectionNumber(window.Connection()) : -1;
}

void IGraphicsX11::HandleEvent(const XEvent& event, IRect& exposed)
{
  switch (event.type)
  {
    case Expose:
    {
      const XExposeEvent& e = event.xexpose;
      exposed = Union(exposed, IRect{e.x, e.y, e.x + e.width, e.y + e.height});
      break;
    }
    case ButtonPress: Press(event.xbutton); break;
    case ButtonRelease: Release(event.xbutton); break;
    case MotionNotify:
      if (!entry.IsTyping()) Motion(event.xmotion);
      break;
    case KeyPress:
      if (!entry.IsTyping()) Key(event.xkey);
      break;
    default: break;
  }
}

void IGraphicsX11::Press(const XButtonEvent& press)
{
  // A click beside an open field closes it and reaches no control.
  if (entry.IsOpen())
  {
    if (press.button >= Button1 && press.button <= Button3)
    {
      entry.RequestDiscard();
      swallowRelease = true;
    }
    return;
  }
  IPointerState state = PointerState(press.state | ButtonMask(press.button));
  if (press.button == kWheelUp || press.button == kWheelDown)
  {
    RouteWheel(press.x, press.y, state, press.button == kWheelUp ? 1 : -1);
    return;
  }
  if (press.button != Button1 && press.button != Button3) return;
  const bool doubleClick = clicks.Press(press.button, press.x, press.y, press.time);
  if (doubleClick)
  {
    // A right double click goes nowhere on Windows; its release still does.
    if (press.button == Button1) RouteDoubleClick(press.x, press.y, state);
    return;
  }
  captured = true;
  RoutePress(press.x, press.y, state);
}

void IGraphicsX11::Release(const XButtonEvent& release)
{
  if (release.button != Button1 && release.button != Button3) return;
  if (swallowRelease)
  {
    swallowRelease = false;
    return;
  }
  if (entry.IsTyping()) return;
  captured = false;
  RouteRelease(release.x, release.y, PointerState(release.state & ~ButtonMask(release.button)));
}

// The press's implicit grab keeps the motion coming when the pointer leaves
// the window, as the capture does on Windows.
void IGraphicsX11::Motion(const XMotionEvent& motion)
{
  const IPointerState state = PointerState(motion.state);
  if (captured && (state.leftButton || state.rightButton)) RouteDrag(motion.x, motion.y, state);
}

void IGraphicsX11::Key(const XKeyEvent& key)
{
  XKeyEvent copy = key;
  const int number = KeyNumber(XLookupKeysym(&copy, 0));
  if (number >= 0) RouteKey(key.x, key.y, number);
}

void IGraphicsX11::TimerTick()
{
  // A field being typed into keeps the panel still.
  if (entry.IsTyping()) return;
  if (entry.ServeRequest()) return;
  IRect dirty;
  if (!CollectDirtyArea(dirty)) return;
  PaintArea(dirty);
  entry.RequestRefresh();
}

// ---- The value entry -----------------------------------------------------

void IGraphicsX11::PromptForValue(IControl* control, IParameter* param)
{
  if (!window.IsOpen()) return;
  const IBitmapStrip font =
      LoadStrip(X11ValueEntry::kFontID, X11ValueEntry::kFontName, X11ValueEntry::kGlyphCount);
  if (!DecodeLoadedBitmaps()) return;
  entry.Open(window, font, control, param, IRect{0, 0, Width(), Height()});
}

IGraphicsLice* CreatePlatformGraphics(IPlugBase& owner, int panelWidth, int panelHeight,
                                      int framesPerSecond, void* module)
{
  return new IGraphicsX11(owner, panelWidth, panelHeight, framesPerSecond, module);
}

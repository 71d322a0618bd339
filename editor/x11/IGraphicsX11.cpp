#include "editor/x11/IGraphicsX11.h"

#include "core/IPlugBase.h"
#include "editor/IControl.h"
#include "editor/PlatformGraphics.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{

constexpr unsigned kLeft = XCB_BUTTON_INDEX_1;
constexpr unsigned kRight = XCB_BUTTON_INDEX_3;
constexpr unsigned kWheelUp = XCB_BUTTON_INDEX_4;
constexpr unsigned kWheelDown = XCB_BUTTON_INDEX_5;
constexpr uint8_t kEventType = 0x7F; // without the sent-by-a-client bit

unsigned ButtonMask(unsigned button)
{
  switch (button)
  {
    case kLeft: return XCB_BUTTON_MASK_1;
    case kRight: return XCB_BUTTON_MASK_3;
    default: return 0;
  }
}

// The controls read the left and right buttons, shift, control and alt.
IPointerState PointerState(unsigned state)
{
  IPointerState pointer;
  pointer.leftButton = (state & XCB_BUTTON_MASK_1) != 0;
  pointer.rightButton = (state & XCB_BUTTON_MASK_3) != 0;
  pointer.shiftKey = (state & XCB_MOD_MASK_SHIFT) != 0;
  pointer.controlKey = (state & XCB_MOD_MASK_CONTROL) != 0;
  pointer.altKey = (state & XCB_MOD_MASK_1) != 0;
  return pointer;
}

// The key numbers of the Windows key table; -1 for keys the editor swallows.
// Letters count whatever the shift state, as Windows' virtual keys do.
int KeyNumber(uint32_t symbol)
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

// The window an event of the editor's is for; none for errors and events
// the editor does not read.
xcb_window_t EventWindow(const xcb_generic_event_t& event)
{
  switch (event.response_type & kEventType)
  {
    case XCB_EXPOSE: return reinterpret_cast<const xcb_expose_event_t&>(event).window;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: return reinterpret_cast<const xcb_button_press_event_t&>(event).event;
    case XCB_MOTION_NOTIFY: return reinterpret_cast<const xcb_motion_notify_event_t&>(event).event;
    case XCB_LEAVE_NOTIFY: return reinterpret_cast<const xcb_leave_notify_event_t&>(event).event;
    case XCB_KEY_PRESS: return reinterpret_cast<const xcb_key_press_event_t&>(event).event;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: return reinterpret_cast<const xcb_focus_in_event_t&>(event).event;
    default: return XCB_NONE;
  }
}

IRect Union(const IRect& a, const IRect& b)
{
  if (a.IsEmpty()) return b;
  return IRect{std::min(a.L, b.L), std::min(a.T, b.T), std::max(a.R, b.R), std::max(a.B, b.B)};
}

bool NamesADisplay()
{
  const char* name = std::getenv("DISPLAY");
  return name && name[0] != '\0';
}

} // namespace

IGraphicsX11::IGraphicsX11(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond,
                           void* module)
  : IGraphicsLice(owner, panelWidth, panelHeight, framesPerSecond, module),
    displayNamed(NamesADisplay()), tickPeriod(std::chrono::milliseconds(1000 / framesPerSecond))
{
}

// No other thread may use an editor that is being destroyed.
IGraphicsX11::~IGraphicsX11()
{
  CloseWindow();
}

// ---- The window ----------------------------------------------------------

void* IGraphicsX11::OpenEditorWindow(void* parentWindow)
{
  PlugMutex::Guard lock(Plugin().Mutex());
  CloseWindow();
  // Window ids are 32-bit; anything else names no window.
  const auto parent = reinterpret_cast<uintptr_t>(parentWindow);
  if (!displayNamed || parent > UINT32_MAX || !window.Open(xcb_window_t(parent), Width(), Height()))
    return nullptr;
  UseScreenDpi(window.ScreenDpi());
  // The bitmaps are decoded when a window first shows them; without the
  // memory for that there is no editor to show.
  if (!DecodeLoadedBitmaps())
  {
    CloseWindow();
    return nullptr;
  }
  lastTick = std::chrono::steady_clock::now();
  // The first frame now, for a host that never sends an idle call; on the
  // screen when the host hears that the editor is open.
  PaintArea(PanelRect());
  window.Sync();
  if (window.Broken())
  {
    CloseWindow();
    return nullptr;
  }
  return WindowHandle();
}

void IGraphicsX11::CloseEditorWindow()
{
  PlugMutex::Guard lock(Plugin().Mutex());
  CloseWindow();
}

void IGraphicsX11::CloseWindow()
{
  // The field goes with the window; a later prompt can open a new one.
  entry.Close();
  window.Close();
  RouteLeave();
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
  IGraphicsLice::ResizeEditor(newWidth, newHeight);
  if (BackBuffer()) BackBuffer()->Resize(Width(), Height());
  window.Resize(Width(), Height());
}

void IGraphicsX11::ApplyContentScale(int oldWidth, int oldHeight)
{
  // The field stands where the control stood at the old scale.
  entry.Close();
  IGraphicsLice::ApplyContentScale(oldWidth, oldHeight);
  if (window.IsOpen()) window.Resize(Width(), Height());
}

bool IGraphicsX11::PresentToWindow(const IRect& area)
{
  // Without a window the back buffer is the final picture.
  if (BackBuffer()) window.Put(BackBuffer()->View(), ToWindow(area));
  return true;
}

// ---- Events and ticks ----------------------------------------------------

void IGraphicsX11::Idle()
{
  PlugMutex::Guard lock(Plugin().Mutex());
  if (!window.IsOpen()) return;
  TakeEvents(true);
  const auto now = std::chrono::steady_clock::now();
  if (now - lastTick >= tickPeriod)
  {
    lastTick = now;
    TimerTick();
  }
  Finish();
}

int IGraphicsX11::EventFileDescriptor() const
{
  PlugMutex::Guard lock(Plugin().Mutex());
  return window.FileDescriptor();
}

void IGraphicsX11::PumpEvents()
{
  PlugMutex::Guard lock(Plugin().Mutex());
  if (!window.IsOpen()) return;
  TakeEvents(true);
  Finish();
}

void IGraphicsX11::Tick()
{
  PlugMutex::Guard lock(Plugin().Mutex());
  if (!window.IsOpen()) return;
  TimerTick();
  Finish();
}

// A host's run loop watches the descriptor only: an event read along with
// a reply would wait there until the next one arrived.
void IGraphicsX11::Finish()
{
  TakeEvents(false);
  // Sends nothing when nothing was drawn.
  window.Flush();
  if (window.Broken()) CloseWindow();
}

void IGraphicsX11::TakeEvents(bool fromSocket)
{
  IRect exposed;
  while (xcb_generic_event_t* event = fromSocket ? window.NextEvent() : window.NextReadEvent())
  {
    const xcb_window_t target = EventWindow(*event);
    if (entry.Owns(target))
      entry.HandleEvent(*event);
    else if (target == window.Id())
      HandleEvent(*event, exposed);
    std::free(event);
  }
  if (!exposed.IsEmpty()) PaintArea(ToPanel(exposed));
}

void IGraphicsX11::HandleEvent(const xcb_generic_event_t& event, IRect& exposed)
{
  switch (event.response_type & kEventType)
  {
    case XCB_EXPOSE:
    {
      const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
      exposed = Union(exposed, IRect{e.x, e.y, e.x + e.width, e.y + e.height});
      break;
    }
    case XCB_BUTTON_PRESS: Press(reinterpret_cast<const xcb_button_press_event_t&>(event)); break;
    case XCB_BUTTON_RELEASE:
      Release(reinterpret_cast<const xcb_button_release_event_t&>(event));
      break;
    case XCB_MOTION_NOTIFY:
      if (!entry.IsTyping()) Motion(reinterpret_cast<const xcb_motion_notify_event_t&>(event));
      break;
    case XCB_KEY_PRESS:
      if (!entry.IsTyping()) Key(reinterpret_cast<const xcb_key_press_event_t&>(event));
      break;
    case XCB_LEAVE_NOTIFY: RouteLeave(); break;
    default: break;
  }
}

void IGraphicsX11::Press(const xcb_button_press_event_t& press)
{
  const unsigned button = press.detail;
  // A click beside an open field closes it and reaches no control.
  if (entry.IsOpen())
  {
    if (button >= kLeft && button <= kRight)
    {
      entry.RequestDiscard();
      swallowRelease = true;
    }
    return;
  }
  IPointerState state = PointerState(press.state | ButtonMask(button));
  if (button == kWheelUp || button == kWheelDown)
  {
    RouteWheel(press.event_x, press.event_y, state, button == kWheelUp ? 1 : -1);
    return;
  }
  if (button != kLeft && button != kRight) return;
  const bool doubleClick = clicks.Press(button, press.event_x, press.event_y, press.time);
  if (doubleClick)
  {
    // A right double click goes nowhere on Windows; its release still does.
    if (button == kLeft) RouteDoubleClick(press.event_x, press.event_y, state);
    return;
  }
  captured = true;
  RoutePress(press.event_x, press.event_y, state);
}

void IGraphicsX11::Release(const xcb_button_release_event_t& release)
{
  const unsigned button = release.detail;
  if (button != kLeft && button != kRight) return;
  if (swallowRelease)
  {
    swallowRelease = false;
    return;
  }
  if (entry.IsTyping()) return;
  captured = false;
  RouteRelease(release.event_x, release.event_y, PointerState(release.state & ~ButtonMask(button)));
}

// The press's implicit grab keeps the motion coming when the pointer leaves
// the window, as the capture does on Windows. Without a button held the
// pointer hovers.
void IGraphicsX11::Motion(const xcb_motion_notify_event_t& motion)
{
  const IPointerState state = PointerState(motion.state);
  if (captured && (state.leftButton || state.rightButton))
    RouteDrag(motion.event_x, motion.event_y, state);
  else if (!state.leftButton && !state.rightButton)
    RouteHover(motion.event_x, motion.event_y);
}

void IGraphicsX11::Key(const xcb_key_press_event_t& key)
{
  const int number = KeyNumber(window.Keys().Plain(key.detail));
  if (number >= 0) RouteKey(key.event_x, key.event_y, number);
}

void IGraphicsX11::TimerTick()
{
  // A field being typed into keeps the panel still.
  if (entry.IsTyping()) return;
  if (entry.ServeRequest()) return;
  CountRedrawTick();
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
  entry.Open(window, font, control, ToWindow(control->Area()), param,
             IRect{0, 0, Width(), Height()});
}

IGraphicsLice* CreatePlatformGraphics(IPlugBase& owner, int panelWidth, int panelHeight,
                                      int framesPerSecond, void* module)
{
  return new IGraphicsX11(owner, panelWidth, panelHeight, framesPerSecond, module);
}

#include "editor/win32/IGraphicsWindow.h"

#include "core/FloatMode.h"
#include "editor/IControl.h"
#include "editor/PlatformGraphics.h"
#include "editor/win32/WindowsServices.h"

namespace
{

const char* const kClassName = "IPlugWndClass";
const char* const kWindowName = "IPlug";
constexpr int kWheelNotch = 120;
constexpr int kCustomColourCount = 16;

int SignedLow(LPARAM lParam)
{
  return static_cast<short>(LOWORD(lParam));
}

int SignedHigh(LPARAM lParam)
{
  return static_cast<short>(HIWORD(lParam));
}

// Buttons and modifiers from a mouse message's MK_ flags; Alt is not among
// them and is read from the keyboard.
IPointerState PointerState(WPARAM wParam)
{
  IPointerState state;
  state.leftButton = (wParam & MK_LBUTTON) != 0;
  state.rightButton = (wParam & MK_RBUTTON) != 0;
  state.shiftKey = (wParam & MK_SHIFT) != 0;
  state.controlKey = (wParam & MK_CONTROL) != 0;
  state.altKey = GetKeyState(VK_MENU) < 0;
  return state;
}

// The key numbers controls receive; -1 for keys the editor swallows.
int KeyNumber(WPARAM virtualKey)
{
  switch (virtualKey)
  {
    case VK_SPACE: return 0;
    case VK_UP: return 1;
    case VK_DOWN: return 2;
    case VK_LEFT: return 3;
    case VK_RIGHT: return 4;
    default: break;
  }
  if (virtualKey >= '0' && virtualKey <= '9') return 5 + static_cast<int>(virtualKey - '0');
  if (virtualKey >= 'A' && virtualKey <= 'Z') return 15 + static_cast<int>(virtualKey - 'A');
  return -1;
}

UINT AlignmentFlag(TextAlign align)
{
  switch (align)
  {
    case TextAlignLeft: return DT_LEFT;
    case TextAlignRight: return DT_RIGHT;
    default: return DT_CENTER;
  }
}

void RegisterWindowClass(HINSTANCE module, WNDPROC procedure)
{
  WNDCLASSA windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
}

// Where the window stands, in the client coordinates of the parent it is
// about to be recreated under; the default placement when it cannot be read.
RECT PlacementUnder(HWND window, HWND parent, const RECT& fallback)
{
  RECT placement;
  if (!GetWindowRect(window, &placement)) return fallback;
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&placement), 2);
  return placement;
}

// A child window whose size its parent follows.
bool IsPlainChild(HWND window)
{
  return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) &&
         !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

// The window's dots per inch: its own where the system knows it (Windows 10
// on), else the screen's.
double WindowDpi(HWND window)
{
  using DpiForWindow = UINT(WINAPI*)(HWND);
  const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (dpiForWindow)
  {
    const UINT dpi = dpiForWindow(window);
    if (dpi) return dpi;
  }
  const HDC dc = GetDC(window);
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
  if (dc) ReleaseDC(window, dc);
  return dpi;
}

RECT ToRect(const IRect& r)
{
  return RECT{r.L, r.T, r.R, r.B};
}

void GrowWindow(HWND window, int dWidth, int dHeight)
{
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  SetWindowPos(window, nullptr, 0, 0, r.right - r.left + dWidth, r.bottom - r.top + dHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

int IGraphicsWindow::openWindowCount = 0;

IGraphicsWindow::IGraphicsWindow(IPlugBase& owner, int panelWidth, int panelHeight,
                                 int framesPerSecond, void* module)
  : IGraphicsLice(owner, panelWidth, panelHeight, framesPerSecond,
                  module ? module : GetModuleHandleA(nullptr))
{
}

IGraphicsWindow::~IGraphicsWindow()
{
  CloseEditorWindow();
  ReleaseFont();
}

// ---- The window --------------------------------------------------------

void* IGraphicsWindow::OpenEditorWindow(void* parentWindow)
{
  // The bitmaps are decoded when a window first shows them; without the
  // memory for that there is no editor to show.
  if (!DecodeLoadedBitmaps()) return nullptr;
  const HWND parent = static_cast<HWND>(parentWindow);
  RECT placement{0, 0, Width(), Height()};
  if (window)
  {
    placement = PlacementUnder(window, parent, placement);
    CloseEditorWindow();
  }
  if (openWindowCount++ == 0) RegisterWindowClass(Instance(), &IGraphicsWindow::WindowProc);
  window = CreateEditorWindow(parent, placement);
  if (!window)
  {
    if (--openWindowCount == 0) UnregisterClassA(kClassName, Instance());
    return nullptr;
  }
  UseScreenDpi(WindowDpi(window));
  // The first tick paints the whole panel.
  for (int i = 0; i < ControlCount(); ++i) Control(i)->MarkDirty(false);
  return window;
}

HWND IGraphicsWindow::CreateEditorWindow(HWND parent, const RECT& placement)
{
  // Clipping its children keeps an open value entry field on the screen:
  // the panel's repaints, and the validation after them, leave it alone.
  return CreateWindowExA(0, kClassName, kWindowName, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                         placement.left, placement.top, placement.right - placement.left,
                         placement.bottom - placement.top, parent, nullptr, Instance(), this);
}

void IGraphicsWindow::CloseEditorWindow()
{
  if (!window) return;
  // The field dies with the window; closing it here also lets a later
  // prompt open a new one.
  entry.Close();
  DestroyWindow(window);
  window = nullptr;
  trackingLeave = false;
  RouteLeave();
  if (--openWindowCount == 0) UnregisterClassA(kClassName, Instance());
}

void* IGraphicsWindow::WindowHandle()
{
  return window;
}

bool IGraphicsWindow::HasWindow()
{
  return window != nullptr;
}

LRESULT CALLBACK IGraphicsWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
  // The system's entry into the editor: a knob turned or a value typed here
  // reaches the sound.
  const FloatMode mode;
  if (message == WM_CREATE)
  {
    auto* editor =
        static_cast<IGraphicsWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
    SetTimer(hwnd, kRedrawTimer, static_cast<UINT>(1000 / editor->FrameRate()), nullptr);
    return 0;
  }
  auto* editor = reinterpret_cast<IGraphicsWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // Until creation returns, and for a window the editor has let go of.
  if (!editor || hwnd != editor->window) return DefWindowProcA(hwnd, message, wParam, lParam);
  return editor->HandleMessage(message, wParam, lParam);
}

LRESULT IGraphicsWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
  // A field being typed into keeps the panel still; a right press drops it.
  if (entry.IsTyping())
  {
    if (message != WM_RBUTTONDOWN) return DefWindowProcA(window, message, wParam, lParam);
    entry.RequestDiscard();
    return 0;
  }
  switch (message)
  {
    case WM_PAINT: Paint(); return 0;
    case WM_TIMER:
      if (wParam != kRedrawTimer) break;
      TimerTick();
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK: return HandlePointer(message, wParam, lParam);
    case WM_MOUSEWHEEL: Wheel(wParam, lParam); return 0;
    case WM_DPICHANGED:
    case WM_DPICHANGED_AFTERPARENT: UseScreenDpi(WindowDpi(window)); return 0;
    case WM_MOUSELEAVE:
      trackingLeave = false;
      RouteLeave();
      return 0;
    case WM_KEYDOWN: Key(wParam); return 0;
    case WM_CLOSE: CloseEditorWindow(); return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT IGraphicsWindow::HandlePointer(UINT message, WPARAM wParam, LPARAM lParam)
{
  const int x = SignedLow(lParam);
  const int y = SignedHigh(lParam);
  const IPointerState state = PointerState(wParam);
  switch (message)
  {
    case WM_MOUSEMOVE:
      if ((state.leftButton || state.rightButton) && GetCapture() == window)
        RouteDrag(x, y, state);
      else if (!state.leftButton && !state.rightButton)
        Hover(x, y);
      break;
    case WM_RBUTTONDOWN:
      if (entry.IsOpen())
      {
        entry.RequestDiscard();
        break;
      }
      SetCapture(window);
      RoutePress(x, y, state);
      break;
    case WM_LBUTTONDOWN:
      SetCapture(window);
      RoutePress(x, y, state);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      ::ReleaseCapture();
      RouteRelease(x, y, state);
      break;
    case WM_LBUTTONDBLCLK: RouteDoubleClick(x, y, state); break;
    default: break;
  }
  return 0;
}

// The system tells of the pointer leaving only when asked, once per asking.
void IGraphicsWindow::Hover(int x, int y)
{
  if (!trackingLeave)
  {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
    trackingLeave = TrackMouseEvent(&track) != FALSE;
  }
  RouteHover(x, y);
}

// The wheel message carries the pointer in screen coordinates.
void IGraphicsWindow::Wheel(WPARAM wParam, LPARAM lParam)
{
  const int notches = static_cast<short>(HIWORD(wParam)) / kWheelNotch;
  RECT r{};
  GetWindowRect(window, &r);
  RouteWheel(SignedLow(lParam) - r.left, SignedHigh(lParam) - r.top, PointerState(wParam), notches);
}

void IGraphicsWindow::Key(WPARAM virtualKey)
{
  const int key = KeyNumber(virtualKey);
  if (key < 0) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(window, &cursor);
  RouteKey(cursor.x, cursor.y, key);
}

// ---- Redrawing ---------------------------------------------------------

void IGraphicsWindow::TimerTick()
{
  if (entry.ServeRequest()) return;
  CountRedrawTick();
  IRect dirty;
  if (!CollectDirtyArea(dirty)) return;
  const RECT area = ToRect(ToWindow(dirty));
  InvalidateRect(window, &area, FALSE);
  // Paints before the tick ends.
  UpdateWindow(window);
  entry.RequestRefresh();
}

void IGraphicsWindow::Paint()
{
  RECT area;
  if (GetUpdateRect(window, &area, FALSE))
    PaintArea(ToPanel(IRect{area.left, area.top, area.right, area.bottom}));
  // A pass that presents nothing (no controls) must still end the request,
  // or painting would repeat.
  ValidateRect(window, nullptr);
}

bool IGraphicsWindow::PresentToWindow(const IRect& area)
{
  // Without a window the back buffer is the final picture.
  if (!window || !BackBuffer()) return true;
  PAINTSTRUCT paint;
  const HDC screen = BeginPaint(window, &paint);
  const IRect r = ToWindow(area);
  if (screen)
    BitBlt(screen, r.L, r.T, r.Width(), r.Height(), static_cast<HDC>(BackBuffer()->DeviceContext()),
           r.L, r.T, SRCCOPY);
  EndPaint(window, &paint);
  return true;
}

bool IGraphicsWindow::RenderText(const ITextStyle& style, const char* text, const IRect& area)
{
  if (!BackBuffer() || !BackBuffer()->DeviceContext()) return true;
  const HDC dc = static_cast<HDC>(BackBuffer()->DeviceContext());
  if (!fontReady)
  {
    font = CreateFontA(style.size, 0, style.angle, style.angle,
                       style.weight == TextWeightBold ? FW_BOLD : FW_NORMAL,
                       style.weight == TextWeightItalic, FALSE, FALSE, 0, 0, 0, 0, 0, style.face);
    previousFont = SelectObject(dc, font);
    fontReady = true;
  }
  textColour = style.colour;
  SetTextColor(dc, RGB(textColour.R, textColour.G, textColour.B));
  SetBkMode(dc, TRANSPARENT);
  RECT box{area.L, area.T, area.R, area.B};
  DrawTextA(dc, text, -1, &box, AlignmentFlag(style.align) | DT_NOCLIP);
  return true;
}

void IGraphicsWindow::ReleaseFont()
{
  if (!fontReady) return;
  if (BackBuffer() && BackBuffer()->DeviceContext())
    SelectObject(static_cast<HDC>(BackBuffer()->DeviceContext()), previousFont);
  DeleteObject(font);
  font = nullptr;
  previousFont = nullptr;
  fontReady = false;
}

void IGraphicsWindow::ResizeEditor(int newWidth, int newHeight)
{
  // The field may refer to one of the controls the core is about to delete.
  entry.Close();
  const int oldWidth = Width();
  const int oldHeight = Height();
  IGraphicsLice::ResizeEditor(newWidth, newHeight);
  // The back buffer gets a new device context, without the text font.
  ReleaseFont();
  if (BackBuffer()) BackBuffer()->Resize(Width(), Height());
  FollowSize(oldWidth, oldHeight);
}

void IGraphicsWindow::ApplyContentScale(int oldWidth, int oldHeight)
{
  // The field stands where the control stood at the old scale.
  entry.Close();
  // The back buffer gets a new device context, without the text font.
  ReleaseFont();
  IGraphicsLice::ApplyContentScale(oldWidth, oldHeight);
  FollowSize(oldWidth, oldHeight);
}

void IGraphicsWindow::FollowSize(int oldWidth, int oldHeight)
{
  if (!window) return;
  const int dWidth = Width() - oldWidth;
  const int dHeight = Height() - oldHeight;
  GrowWindow(window, dWidth, dHeight);
  HWND child = window;
  for (int level = 0; level < 2 && IsPlainChild(child); ++level)
  {
    child = GetParent(child);
    GrowWindow(child, dWidth, dHeight);
  }
  InvalidateRect(window, nullptr, FALSE);
}

// ---- The value entry field ----------------------------------------------

void IGraphicsWindow::PromptForValue(IControl* control, IParameter* param)
{
  if (window) entry.Open(window, Instance(), control, ToWindow(control->Area()), param);
}

// ---- The system's services -------------------------------------------------

void IGraphicsWindow::HostFolder(DynString& folder)
{
  ModuleFolder(nullptr, folder);
}

void IGraphicsWindow::PluginFolder(DynString& folder)
{
  ModuleFolder(Instance(), folder);
}

void IGraphicsWindow::AskForFile(DynString& path, FileAction action, const char* startFolder,
                                 const char*)
{
  if (!window)
  {
    path.Set("");
    return;
  }
  PromptForFile(window, path, action, startFolder);
}

bool IGraphicsWindow::AskForColour(IColourARGB& colour, const char* prompt)
{
  if (!customColours) customColours = std::make_unique<COLORREF[]>(kCustomColourCount);
  return PromptForColour(window, colour, prompt, customColours.get());
}

bool IGraphicsWindow::OpenWebPage(const char* address, const char* title, const char* confirmText,
                                  const char* failureText)
{
  return OpenAddress(window, address, title, confirmText, failureText);
}

IGraphicsLice* CreatePlatformGraphics(IPlugBase& plugin, int width, int height, int frameRate,
                                      void* moduleHandle)
{
  return new IGraphicsWindow(plugin, width, height, frameRate, moduleHandle);
}

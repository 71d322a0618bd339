#include "tests/support/win32/HostWindow.h"

namespace
{

const char* const kHostClass = "OrvelTestHost";
constexpr int kFrameCount = 4;
constexpr POINT kFramePlaces[kFrameCount] = {{100, 80}, {300, 200}, {150, 500}, {700, 120}};
constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 400;

void RegisterHostClass()
{
  static const bool registered = []
  {
    WNDCLASSA host{};
    host.lpfnWndProc = DefWindowProcA;
    host.hInstance = GetModuleHandleA(nullptr);
    host.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    host.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    host.lpszClassName = kHostClass;
    return RegisterClassA(&host) != 0;
  }();
  (void)registered;
}

} // namespace

// No caption either: a captioned window would be handed to the (missing)
// window manager.
HWND HostFrame(int index)
{
  static HWND frames[kFrameCount] = {};
  RegisterHostClass();
  const POINT place = kFramePlaces[index];
  if (!frames[index])
    frames[index] = CreateWindowExA(
        0, kHostClass, "Orvel test host", WS_POPUP | WS_BORDER | WS_VISIBLE, place.x, place.y,
        kFrameWidth, kFrameHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetWindowPos(frames[index], nullptr, place.x, place.y, kFrameWidth, kFrameHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return frames[index];
}

HostPanel::HostPanel(HWND parent, int x, int y, int width, int height)
{
  RegisterHostClass();
  handle = CreateWindowExA(0, kHostClass, "panel", WS_CHILD | WS_VISIBLE, x, y, width, height,
                           parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

HostPanel::~HostPanel()
{
  if (handle) DestroyWindow(handle);
}

HWND ChildOfClass(HWND parent, const char* className)
{
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
  {
    char name[64] = "";
    GetClassNameA(child, name, sizeof(name));
    if (lstrcmpiA(name, className) == 0) return child;
  }
  return nullptr;
}

WindowPlace PlaceOf(HWND window)
{
  WindowPlace place{};
  GetWindowRect(window, &place.screen);
  place.inParent = POINT{place.screen.left, place.screen.top};
  ScreenToClient(GetParent(window), &place.inParent);
  place.width = place.screen.right - place.screen.left;
  place.height = place.screen.bottom - place.screen.top;
  return place;
}

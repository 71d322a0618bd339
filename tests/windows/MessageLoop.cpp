#include "MessageLoop.h"

namespace {

constexpr UINT_PTR kRedrawTimer = 2;

// One pass over the queue; the redraw ticks of the window among what it ran.
int DispatchWaiting(HWND window)
{
  int ticks = 0;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_TIMER && message.hwnd == window && message.wParam == kRedrawTimer) ++ticks;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return ticks;
}

}  // namespace

void RunPending()
{
  DispatchWaiting(nullptr);
}

int RunTicks(HWND window, int count, DWORD limitMs)
{
  const DWORD start = GetTickCount();
  int ticks = 0;
  while (ticks < count && GetTickCount() - start < limitMs) {
    ticks += DispatchWaiting(window);
    if (ticks < count) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return ticks;
}

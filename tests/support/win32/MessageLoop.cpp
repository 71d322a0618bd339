#include "tests/support/win32/MessageLoop.h"

namespace
{

constexpr UINT_PTR kRedrawTimer = 2;
constexpr DWORD kPendingLimitMs = 500;

// Runs one waiting message; false when none was waiting.
bool DispatchOne(MSG& message)
{
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  TranslateMessage(&message);
  DispatchMessageA(&message);
  return true;
}

} // namespace

// A window that never ends its paint requests keeps the queue full: the
// time limit ends the loop all the same.
void RunPending()
{
  const DWORD start = GetTickCount();
  MSG message;
  while (GetTickCount() - start < kPendingLimitMs && DispatchOne(message))
  {
  }
}

int RunTicks(HWND window, int count, DWORD limitMs)
{
  const DWORD start = GetTickCount();
  int ticks = 0;
  while (ticks < count && GetTickCount() - start < limitMs)
  {
    MSG message;
    if (!DispatchOne(message))
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    else if (message.message == WM_TIMER && message.hwnd == window &&
             message.wParam == kRedrawTimer)
      ++ticks;
  }
  return ticks;
}

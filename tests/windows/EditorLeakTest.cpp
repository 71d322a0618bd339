// Opening and closing the editor many times, with a value entry field open at
// every close, leaves no window, GDI object or memory behind.
#include "tests/support/win32/EditorSession.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"
#include "tests/windows/PanelLayout.h"

#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

constexpr int kCycles = 200;
// Wine's heaps take memory from the system in pages and keep what they have
// grown to, so a few pages may come and go without a leak; a leak of even
// 100 bytes a cycle would pass this.
constexpr long long kMemoryTolerance = 16 * 1024;

// Live GDI objects of the process. Wine answers GetGuiResources with 0 (a
// stub); its handle table takes a handle's 16-bit index without the rest, so
// trying every index finds each live object there.
int GdiObjectCount()
{
  if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return int(count);
  int count = 0;
  for (ULONG_PTR index = 1; index <= 0xFFFF; ++index)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++count;
  return count;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM counter)
{
  ++*reinterpret_cast<int*>(counter);
  EnumChildWindows(window, &CountWindow, counter);
  return TRUE;
}

// Live USER objects: GetGuiResources where the system has it, otherwise the
// thread's windows with all their children (windows are the only USER
// objects the editor makes).
int UserObjectCount()
{
  if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) return int(count);
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The process's private memory; Wine reports it as PagefileUsage and leaves
// PrivateUsage at 0.
long long PrivateBytes()
{
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<long long>(counters.PagefileUsage);
}

struct Usage
{
  int gdiObjects = GdiObjectCount();
  int userObjects = UserObjectCount();
  long long memory = PrivateBytes();
};

} // namespace

TEST(EditorLeaks, TwoHundredOpenAndCloseCyclesLeaveNothingBehind)
{
  EditorSession session;
  ASSERT_TRUE(session.Loaded()) << session.Error();
  const HWND host = HostFrame(0);
  // Paint, tick, and leave a list or an edit field open for the close.
  const auto cycle = [&](int i)
  {
    ASSERT_NE(session.Open(host), nullptr);
    EXPECT_EQ(RunTicks(session.Window(), 1), 1);
    const ControlArea& control = i % 2 ? kGain : kMid2Freq;
    session.ClickRight(control.CentreX(), control.CentreY());
    session.Close();
    RunPending();
  };
  // The first cycles make what the system keeps once made (class atoms,
  // stock objects, caches).
  for (int i = 0; i < 5; ++i) cycle(i);
  const Usage before;
  for (int i = 0; i < kCycles; ++i) cycle(i);
  const Usage after;

  std::printf("GDI objects %d -> %d, USER objects %d -> %d, private bytes %lld -> %lld\n",
              before.gdiObjects, after.gdiObjects, before.userObjects, after.userObjects,
              before.memory, after.memory);
  EXPECT_GT(before.gdiObjects, 0);
  EXPECT_EQ(after.gdiObjects, before.gdiObjects);
  EXPECT_GT(before.userObjects, 0);
  EXPECT_EQ(after.userObjects, before.userObjects);
  EXPECT_LE(after.memory - before.memory, kMemoryTolerance);
}

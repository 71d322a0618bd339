// Opening and closing the editor many times, with a value entry field open at
// every close, leaves no window, GDI object or memory behind.
#include "tests/support/ProcessUsage.h"
#include "tests/support/win32/EditorSession.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"
#include "tests/support/PanelLayout.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

constexpr int kCycles = 200;
// Wine's heaps take memory from the system in pages and keep what they have
// grown to, so a few pages may come and go without a leak; a leak of even
// 100 bytes a cycle would pass this.
constexpr long long kMemoryTolerance = 16 * 1024;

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
  const ProcessUsage before = ProcessUsage::Now();
  for (int i = 0; i < kCycles; ++i) cycle(i);
  const ProcessUsage after = ProcessUsage::Now();

  std::printf("GDI objects %d -> %d, USER objects %d -> %d, private bytes %lld -> %lld\n",
              before.gdiObjects, after.gdiObjects, before.userObjects, after.userObjects,
              before.privateBytes, after.privateBytes);
  EXPECT_GT(before.gdiObjects, 0);
  EXPECT_EQ(after.gdiObjects, before.gdiObjects);
  EXPECT_GT(before.userObjects, 0);
  EXPECT_EQ(after.userObjects, before.userObjects);
  EXPECT_LE(after.privateBytes - before.privateBytes, kMemoryTolerance);
}

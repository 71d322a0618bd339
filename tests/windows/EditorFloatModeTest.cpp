// The editor's window takes its messages and timer ticks on the host's
// thread, in the host's floating-point mode: a drag worked out or drawn in
// that mode would move the parameter by an ulp, and so the sound, or leave
// the host flags it never raised.
#include "tests/support/win32/EditorSession.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"
#include "tests/support/BlockSound.h"
#include "tests/support/EveryHostMode.h"
#include "tests/support/PanelLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr int kTicks = 3;

// A level knob 47 pixels high dragged by steps that are no exact fractions
// of its height, with the messages and the redraw ticks delivered in the
// caller's mode; then the sound of the new value.
void DragInMode(ModeCaller& caller, std::vector<uint64_t>& sound)
{
  EditorSession session;
  ASSERT_TRUE(session.Loaded()) << session.Error();
  ASSERT_NE(session.Open(HostFrame(0)), nullptr);
  ASSERT_EQ(RunTicks(session.Window(), kTicks), kTicks);
  const int x = kMid1Level.CentreX();
  int y = kMid1Level.CentreY();
  caller.In("WM_LBUTTONDOWN", [&] { session.PressLeft(x, y); });
  for (int dY : {-7, -11, 5})
  {
    y += dY;
    caller.In("WM_MOUSEMOVE", [&] { session.DragLeft(x, y); });
  }
  caller.In("WM_LBUTTONUP", [&] { session.ReleaseLeft(x, y); });
  int ticks = 0;
  caller.In("WM_TIMER", [&] { ticks = RunTicks(session.Window(), kTicks); });
  ASSERT_EQ(ticks, kTicks);
  sound = BlockSound(session.Plug());
}

} // namespace

TEST(EditorFloatMode, MessagesInTheCallersModeDragAndDrawAsInTheDefault)
{
  ExpectEveryHostModeAsTheDefault<std::vector<uint64_t>>(
      DragInMode, [](const std::vector<uint64_t>& sound, const std::vector<uint64_t>& expected)
      { EXPECT_TRUE(sound == expected) << "the sound after the drag differs"; });
}

// The editor does its work in the host's idle calls, on a thread in the
// host's floating-point mode: a drag worked out or drawn in that mode would
// move the parameter by an ulp, and so the sound, or leave the host flags it
// never raised.
#include "tests/x11/X11EditorSession.h"
#include "tests/support/BlockSound.h"
#include "tests/support/EveryHostMode.h"
#include "tests/support/PanelLayout.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{

void IdleInMode(X11EditorSession& session, ModeCaller& caller, int ms)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    caller.In("effEditIdle", [&] { session.Plug().Dispatch(effEditIdle); });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
}

// A level knob 47 pixels high dragged by steps that are no exact fractions
// of its height, taken and redrawn by idle calls in the caller's mode; then
// the sound of the new value.
void DragInMode(ModeCaller& caller, std::vector<uint64_t>& sound)
{
  X11Host host;
  ASSERT_TRUE(host.Usable()) << "no X display";
  X11EditorSession session(host);
  ASSERT_TRUE(session.Loaded()) << session.Error();
  ASSERT_NE(session.Open(), 0u);
  session.Settle();
  const int x = kMid1Level.CentreX();
  int y = kMid1Level.CentreY();
  session.Press(Button1, x, y);
  for (int dY : {-7, -11, 5})
  {
    y += dY;
    session.MoveTo(x, y);
    IdleInMode(session, caller, 10);
  }
  session.Release(Button1);
  IdleInMode(session, caller, 3 * X11EditorSession::kTickMs);
  sound = BlockSound(session.Plug());
}

} // namespace

TEST(X11FloatMode, IdleCallsInTheCallersModeDragAndDrawAsInTheDefault)
{
  ExpectEveryHostModeAsTheDefault<std::vector<uint64_t>>(
      DragInMode, [](const std::vector<uint64_t>& sound, const std::vector<uint64_t>& expected)
      { EXPECT_TRUE(sound == expected) << "the sound after the drag differs"; });
}

// Real pointer input through the X server reaches the controls of the real
// orvel-eq.so, and the host hears each gesture and value as automation, as
// on Windows.
#include "tests/support/EditGestures.h"
#include "tests/support/PanelLayout.h"
#include "tests/x11/X11EditorSession.h"

#include <X11/keysym.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{

void Wait(int ms)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class X11Input : public X11EditorTest
{
protected:
  void SetUp() override
  {
    X11EditorTest::SetUp();
    session.Host().ClearLog();
  }
};

} // namespace

TEST_F(X11Input, LevelKnobDragIsOneGestureWithEveryValueAutomated)
{
  // Shift or control held for a step; the pointer leaves the editor's window
  // far below it and the drag goes on.
  struct Step
  {
    int dY;
    unsigned long modifier;
  };
  const Step steps[] = {{-10, 0}, {-10, XK_Shift_L}, {30, 0},        {-7, XK_Control_L},
                        {400, 0}, {-30, 0},          {5, XK_Shift_L}};
  const int x = kGain.CentreX();
  int y = kGain.CentreY();
  session.Press(Button1, x, y);
  double value = kGainDefault;
  std::vector<double> expected;
  for (const Step& step : steps)
  {
    if (step.modifier) host.Key(step.modifier, true);
    y += step.dY;
    session.MoveTo(x, y);
    if (step.modifier) host.Key(step.modifier, false);
    value = AfterDrag(value, step.dY, kGain, step.modifier != 0);
    expected.push_back(value);
  }
  session.Release(Button1);
  session.IdleFor(10);

  ExpectDragGesture(EditGesture(session.Host()), kGain.param, expected);
  EXPECT_NEAR(session.Plug().GetParameter(kGain.param), expected.back(), kAutomationTolerance);
}

TEST_F(X11Input, SteppedKnobSettlesOnAPositionWhenReleased)
{
  // The high-pass has six positions, 0.2 apart: 30 pixels up on a knob 64
  // high is 0.117, past half a step, and the release sends the position.
  const int x = kHpf.CentreX();
  const int y = kHpf.CentreY();
  session.Press(Button1, x, y);
  session.MoveTo(x, y - 30);
  session.IdleFor(2 * X11EditorSession::kTickMs);
  session.Release(Button1);
  session.IdleFor(10);

  const std::vector<HostCall> calls = EditGesture(session.Host());
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
  EXPECT_NEAR(calls[1].opt, AfterDrag(0.0, -30, kHpf, false), kAutomationTolerance);
  EXPECT_EQ(calls[2].opt, 0.2f);
  EXPECT_EQ(calls[3].opcode, audioMasterEndEdit);
  EXPECT_EQ(session.Plug().GetParameter(kHpf.param), 0.2f);
}

TEST_F(X11Input, SwitchTogglesOnEveryClickThatIsNotADoubleClick)
{
  // Clicks 3 pixels apart, or 600 ms apart at one place, are single clicks:
  // a double click needs both 500 ms and 2 pixels.
  struct Click
  {
    int dX;
    int pauseMs;
    float state;
  };
  const Click clicks[] = {{0, 0, 1.0f}, {3, 0, 0.0f}, {3, 600, 1.0f}, {-3, 0, 0.0f}};
  for (const Click& click : clicks)
  {
    SCOPED_TRACE(click.dX);
    session.Host().ClearLog();
    Wait(click.pauseMs);
    session.Click(Button1, kOversample.CentreX() + click.dX, kOversample.CentreY());
    session.IdleFor(10);
    // The switch reports its new value before the gesture's beginning.
    const std::vector<HostCall> calls = EditGesture(session.Host());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[0].opt, click.state);
    EXPECT_EQ(calls[1].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[2].opcode, audioMasterEndEdit);
    EXPECT_EQ(session.Plug().GetParameter(kOversample.param), click.state);
  }
}

TEST_F(X11Input, DoubleClickRestoresTheDefault)
{
  const int x = kGain.CentreX();
  const int y = kGain.CentreY();
  session.Press(Button1, x, y);
  session.MoveTo(x, y - 20);
  session.Release(Button1);
  session.IdleFor(10);
  ASSERT_GT(session.Plug().GetParameter(kGain.param), kGainDefault + 0.05);
  Wait(600);
  session.Host().ClearLog();

  session.Click(Button1, x, y);
  session.Click(Button1, x + 1, y - 2);
  session.IdleFor(10);
  // The second release ends a gesture that the double click did not begin.
  EXPECT_EQ(session.Host().Count(audioMasterBeginEdit), 1);
  EXPECT_EQ(session.Host().Count(audioMasterEndEdit), 2);
  ASSERT_EQ(session.Host().Count(audioMasterAutomate), 1);
  EXPECT_NEAR(LastAutomation(session.Host(), kGain.param), kGainDefault, kAutomationTolerance);
  EXPECT_NEAR(session.Plug().GetParameter(kGain.param), kGainDefault, kAutomationTolerance);
}

TEST_F(X11Input, WheelStepsByANotchForEachClickOfButtonsFourAndFive)
{
  // A notch is 0.01, or 0.001 with shift or control; buttons 6 and 7 (the
  // horizontal wheel) are not the wheel the knobs read.
  struct Row
  {
    unsigned button;
    unsigned long modifier;
    double change;
    bool sends;
  };
  const Row rows[] = {{Button4, 0, 0.01, true},
                      {Button4, 0, 0.01, true},
                      {Button5, 0, -0.01, true},
                      {6, 0, 0.0, false},
                      {7, 0, 0.0, false},
                      {Button4, XK_Shift_L, 0.001, true},
                      {Button5, XK_Control_L, -0.001, true}};
  session.MoveTo(kMid1Level.CentreX(), kMid1Level.CentreY());
  double expected = kLevelDefault;
  int sent = 0;
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.button);
    if (row.modifier) host.Key(row.modifier, true);
    host.Click(row.button);
    if (row.modifier) host.Key(row.modifier, false);
    session.IdleFor(10);
    expected += row.change;
    sent += row.sends;
    ASSERT_EQ(session.Host().Count(audioMasterAutomate), sent);
    EXPECT_NEAR(LastAutomation(session.Host(), kMid1Level.param), expected, kAutomationTolerance);
  }
  EXPECT_EQ(session.Host().Count(audioMasterBeginEdit), 0);
  EXPECT_NEAR(session.Plug().GetParameter(kMid1Level.param), expected, kAutomationTolerance);
}

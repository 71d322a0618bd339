// Mouse messages to the editor's window reach the controls, and the host hears
// each gesture and value as automation, through the real orvel-eq.dll.
#include "tests/support/win32/OpenedEditor.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"
#include "tests/support/EditGestures.h"
#include "tests/support/PanelLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using EditorInput = OpenedEditor;

} // namespace

TEST_F(EditorInput, LevelKnobDragIsOneGestureWithEveryValueAutomated)
{
  struct Step
  {
    int dY;
    WPARAM keys;
  };
  const Step steps[] = {{-10, 0},         {-10, MK_SHIFT}, {30, 0},
                        {-7, MK_CONTROL}, {-600, 0},       {5, MK_SHIFT}};
  const int x = kGain.CentreX();
  int y = kGain.CentreY();
  session.PressLeft(x, y);
  double value = kGainDefault;
  std::vector<double> expected;
  for (const Step& step : steps)
  {
    y += step.dY;
    session.DragLeft(x, y, step.keys);
    value = AfterDrag(value, step.dY, kGain, step.keys != 0);
    expected.push_back(value);
  }
  session.ReleaseLeft(x, y);

  ExpectDragGesture(EditGesture(session.Host()), kGain.param, expected);
  EXPECT_NEAR(session.Plug().GetParameter(kGain.param), expected.back(), kAutomationTolerance);
}

TEST_F(EditorInput, MovesWithoutTheCaptureOrWithoutAButtonAreIgnored)
{
  const int x = kGain.CentreX();
  const int y = kGain.CentreY();
  session.PressLeft(x, y);
  SendMessageA(session.Window(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y - 20));
  SetCapture(HostFrame(0));
  session.DragLeft(x, y - 40);
  ReleaseCapture();
  session.ReleaseLeft(x, y - 40);
  EXPECT_EQ(session.Host().Count(audioMasterAutomate), 0);
  EXPECT_EQ(session.Host().Count(audioMasterBeginEdit), 1);
  EXPECT_EQ(session.Host().Count(audioMasterEndEdit), 1);
  EXPECT_NEAR(session.Plug().GetParameter(kGain.param), kGainDefault, kAutomationTolerance);
}

TEST(EditorSteppedKnob, SettlesOnAPositionWhenReleased)
{
  // The high-pass has six positions, 0.2 apart. The pointer follows the drag
  // freely; a drawing moves the position one step once the drag is half a
  // step away, and the release sends the position's exact value.
  struct Row
  {
    int dY;
    double settled;
  };
  const Row rows[] = {{-10, 0.0}, {-30, 0.2}, {-70, 0.2}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.dY);
    EditorSession session;
    ASSERT_TRUE(session.Loaded()) << session.Error();
    ASSERT_NE(session.Open(HostFrame(0)), nullptr);
    RunTicks(session.Window(), 3);
    session.Host().ClearLog();

    const int x = kHpf.CentreX();
    const int y = kHpf.CentreY();
    session.PressLeft(x, y);
    session.DragLeft(x, y + row.dY);
    EXPECT_GE(RunTicks(session.Window(), 2), 2);
    session.ReleaseLeft(x, y + row.dY);

    const std::vector<HostCall> calls = EditGesture(session.Host());
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
    EXPECT_NEAR(calls[1].opt, AfterDrag(0.0, row.dY, kHpf, false), kAutomationTolerance);
    EXPECT_EQ(calls[2].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[2].opt, float(row.settled));
    EXPECT_EQ(calls[3].opcode, audioMasterEndEdit);
    EXPECT_EQ(session.Plug().GetParameter(kHpf.param), float(row.settled));
  }
}

TEST_F(EditorInput, SwitchTogglesOversamplingOnEachClick)
{
  const float states[] = {1.0f, 0.0f, 1.0f};
  for (float state : states)
  {
    session.Host().ClearLog();
    session.PressLeft(kOversample.CentreX(), kOversample.CentreY());
    session.ReleaseLeft(kOversample.CentreX(), kOversample.CentreY());
    // The switch reports its new value before the gesture's beginning.
    const std::vector<HostCall> calls = EditGesture(session.Host());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[0].opt, state);
    EXPECT_EQ(calls[1].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[2].opcode, audioMasterEndEdit);
    EXPECT_EQ(session.Plug().GetParameter(kOversample.param), state);
  }
}

TEST_F(EditorInput, DoubleClickRestoresTheDefault)
{
  const int x = kGain.CentreX();
  const int y = kGain.CentreY();
  session.PressLeft(x, y);
  session.DragLeft(x, y - 20);
  session.ReleaseLeft(x, y - 20);
  ASSERT_GT(session.Plug().GetParameter(kGain.param), kGainDefault + 0.05);
  session.Host().ClearLog();

  session.DoubleClickLeft(x, y);
  // The second release ends a gesture that the double click did not begin.
  EXPECT_EQ(session.Host().Count(audioMasterBeginEdit), 1);
  EXPECT_EQ(session.Host().Count(audioMasterEndEdit), 2);
  ASSERT_EQ(session.Host().Count(audioMasterAutomate), 1);
  EXPECT_NEAR(session.LastAutomation(kGain.param), kGainDefault, kAutomationTolerance);
  EXPECT_NEAR(session.Plug().GetParameter(kGain.param), kGainDefault, kAutomationTolerance);
}

TEST_F(EditorInput, WheelTurnsByWholeNotchesAtThePointerOnTheScreen)
{
  // Notches are the delta over 120, truncated toward 0; a step is 0.01, or
  // 0.001 with shift or control. A turn of no whole notch still sends.
  struct Row
  {
    int delta;
    WPARAM keys;
    double change;
  };
  const Row rows[] = {
      {120, 0, 0.01}, {240, 0, 0.02}, {-360, 0, -0.03},       {60, 0, 0.0},
      {-119, 0, 0.0}, {250, 0, 0.02}, {120, MK_SHIFT, 0.001}, {-240, MK_CONTROL, -0.002}};
  double expected = kLevelDefault;
  int sent = 0;
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.delta);
    session.Wheel(kMid1Level.CentreX(), kMid1Level.CentreY(), row.delta, row.keys);
    expected += row.change;
    ASSERT_EQ(session.Host().Count(audioMasterAutomate), ++sent);
    EXPECT_NEAR(session.LastAutomation(kMid1Level.param), expected, kAutomationTolerance);
  }
  EXPECT_EQ(session.Host().Count(audioMasterBeginEdit), 0);
  EXPECT_NEAR(session.Plug().GetParameter(kMid1Level.param), expected, kAutomationTolerance);
}

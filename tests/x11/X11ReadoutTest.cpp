// The value readout in the editor's real X11 window, driven by real input:
// the screen shows it beside the knob while it is held, after a wheel turn
// and after the pointer has rested on it, with the text the host's display
// gives, and then the untouched panel again.
#include "tests/support/EditGestures.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/ReadoutPicture.h"
#include "tests/support/x11/OffScreenPanel.h"
#include "tests/x11/X11EditorSession.h"

#include <string>
#include <vector>

namespace
{

class X11Readout : public X11EditorTest
{
protected:
  std::vector<uint32_t> Screen() const
  {
    return host.Capture(session.Editor(), 0, 0, kPanelWidth, kPanelHeight);
  }

  // What the host's display shows for the parameter.
  std::string HostText(int param)
  {
    const std::string label = session.Plug().ParameterLabel(param);
    const std::string display = session.Plug().ParameterDisplay(param);
    return label.empty() ? display : display + " " + label;
  }

  // The screen against the panel at the setting with the readout of the
  // parameter's value beside the control.
  void ExpectReadout(const ControlArea& control, const std::vector<Setting>& settings)
  {
    const std::string text = HostText(control.param);
    std::vector<uint32_t> expected = OffScreenPanel(settings);
    ASSERT_TRUE(DrawReadout(expected, text, control, ORVEL_ARTWORK_DIR));
    std::string first;
    EXPECT_EQ(ReadoutMismatches(Screen(), expected, ReadoutPlace(text, control), first), 0)
        << "readout \"" << text << "\": " << first;
  }

  void ExpectPanel(const std::vector<Setting>& settings)
  {
    std::string first;
    EXPECT_EQ(ReadoutMismatches(Screen(), OffScreenPanel(settings), ControlArea{}, first), 0)
        << first;
  }

  float Value(int param) { return session.Plug().GetParameter(param); }
};

} // namespace

TEST_F(X11Readout, ADragShowsTheValueBesideTheKnobUntilTheRelease)
{
  const int x = kGain.CentreX();
  const int y = kGain.CentreY();
  session.Press(Button1, x, y);
  session.IdleFor(2 * X11EditorSession::kTickMs);
  ExpectReadout(kGain, {});
  session.MoveTo(x, y - 20);
  session.IdleFor(2 * X11EditorSession::kTickMs);
  const double dragged = AfterDrag(kGainDefault, -20, kGain, false);
  ASSERT_NEAR(Value(kGain.param), dragged, kAutomationTolerance);
  ExpectReadout(kGain, {{kGain.param, Value(kGain.param)}});
  EXPECT_EQ(HostText(kGain.param), "3.2 dB"); // -20 + 30 × 0.773
  session.Release(Button1);
  session.IdleFor(2 * X11EditorSession::kTickMs);
  ExpectPanel({{kGain.param, Value(kGain.param)}});
}

TEST_F(X11Readout, ThePointerRestingHalfASecondShowsTheValueAndLeavingHidesIt)
{
  session.MoveTo(kHpf.CentreX(), kHpf.CentreY());
  session.IdleFor(200);
  ExpectPanel({});
  session.IdleFor(900);
  ExpectReadout(kHpf, {});
  EXPECT_EQ(HostText(kHpf.param), "Off");
  // Out of the editor's window into the host's frame around it.
  host.MoveTo(host.Frame(), X11Host::kFrameWidth - 20, X11Host::kFrameHeight - 20);
  session.IdleFor(2 * X11EditorSession::kTickMs);
  ExpectPanel({});
}

TEST_F(X11Readout, AWheelTurnShowsTheValueUntilThePointerMovesOffTheKnob)
{
  session.Click(Button4, kMid1Level.CentreX(), kMid1Level.CentreY());
  session.IdleFor(2 * X11EditorSession::kTickMs);
  ASSERT_NEAR(Value(kMid1Level.param), kLevelDefault + 0.01, kAutomationTolerance);
  const std::vector<Setting> turned = {{kMid1Level.param, Value(kMid1Level.param)}};
  ExpectReadout(kMid1Level, turned);
  EXPECT_EQ(HostText(kMid1Level.param), "0.4 dB");
  session.MoveTo(kMid1Level.left - 30, kMid1Level.CentreY());
  session.IdleFor(2 * X11EditorSession::kTickMs);
  ExpectPanel(turned);
}

TEST_F(X11Readout, ARightPressShowsNoReadout)
{
  // It opens the value entry instead, which covers the knob's middle only.
  session.Press(Button3, kLowShelfLevel.CentreX(), kLowShelfLevel.CentreY());
  session.IdleFor(2 * X11EditorSession::kTickMs);
  const std::string text = HostText(kLowShelfLevel.param);
  const ControlArea plate = ReadoutPlace(text, kLowShelfLevel);
  const std::vector<uint32_t> shown = Screen();
  const std::vector<uint32_t> panel = OffScreenPanel({});
  int differing = 0;
  for (int y = plate.top; y < plate.bottom; ++y)
    for (int x = plate.left; x < plate.right; ++x)
      differing += shown[size_t(y) * kPanelWidth + x] != panel[size_t(y) * kPanelWidth + x];
  EXPECT_EQ(differing, 0);
  session.Release(Button3);
}

// The LV2 UI binary in a real X11 window under Xvfb, hosted by the UI side
// of a host: the screen shows the off-screen panel, port events move the
// knobs without writing back, real input writes plain port values inside
// touch gestures, and many instantiations leave nothing behind.
#include "tests/lv2/Lv2UiSession.h"

#include "tests/support/EditGestures.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/PngFile.h"
#include "tests/support/ProcessUsage.h"
#include "tests/support/x11/OffScreenPanel.h"
#include "tests/support/x11/ProcessCounts.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <vector>

namespace
{

// Audio ports come first: parameter i is control port 4 + i.
constexpr uint32_t Port(int param)
{
  return 4 + uint32_t(param);
}

constexpr double kGainMin = -20.0;
constexpr double kGainSpan = 30.0;

class Lv2Ui : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(host.Usable()) << "no X display";
    ASSERT_TRUE(session.Loaded()) << session.Error();
    ASSERT_NE(session.Instantiate(), 0u);
    session.Settle();
  }

  std::vector<uint32_t> Screen() const
  {
    return host.Capture(session.Widget(), 0, 0, kPanelWidth, kPanelHeight);
  }
  std::vector<Lv2UiSession::Call> Writes() const
  {
    std::vector<Lv2UiSession::Call> writes;
    for (const auto& call : session.Calls())
      if (call.kind == Lv2UiSession::Call::Write) writes.push_back(call);
    return writes;
  }

  X11Host host;
  Lv2UiSession session{host};
};

} // namespace

TEST_F(Lv2Ui, ThePanelInTheHostsWindowIsTheOffScreenPanel)
{
  const std::vector<uint32_t> shown = Screen();
  EXPECT_TRUE(WritePngFile("orvel-eq-lv2-ui.png", shown.data(), kPanelWidth, kPanelHeight));
  EXPECT_EQ(Mismatches(shown, OffScreenPanel({})), 0);

  XWindowAttributes attributes{};
  XGetWindowAttributes(host.Connection(), session.Widget(), &attributes);
  EXPECT_EQ(attributes.width, kPanelWidth);
  EXPECT_EQ(attributes.height, kPanelHeight);
  EXPECT_EQ(host.OnlyChild(host.Frame()), session.Widget());
  // Showing the panel writes nothing, and needs no DSP binary.
  EXPECT_TRUE(session.Calls().empty());
  EXPECT_TRUE(ProcessUsage::HasModule(session.UiBinary()));
  EXPECT_FALSE(ProcessUsage::HasModule(ORVEL_LV2_BUNDLE "/orvel-eq.so"));
}

// The host's ui:scaleFactor: the nearest of 1, 1.5 and 2 (halfway upwards),
// the size reported through ui:resize, and the screen against the panel
// rendered off-screen at that scale (at 2 the columns the screen has).
TEST_F(Lv2Ui, TheHostsScaleFactorSizesThePanel)
{
  EXPECT_EQ(session.Resizes(), (std::vector<std::pair<int, int>>{{kPanelWidth, kPanelHeight}}))
      << "without the option the screen's scale, 1 on the test server";
  const struct
  {
    float factor;
    double scale;
    int width, height, comparedWidth;
  } cases[] = {{2.0f, 2.0, 1328, 430, 1200},
               {1.5f, 1.5, 996, 322, 996},
               {1.25f, 1.5, 996, 322, 996},
               {1.2f, 1.0, 664, 215, 664}};
  for (const auto& c : cases)
  {
    session.Cleanup();
    XResizeWindow(host.Connection(), host.Frame(), unsigned(c.width), unsigned(c.height));
    XSync(host.Connection(), False);
    ASSERT_NE(session.Instantiate(c.factor), 0u) << c.factor;
    session.Settle();
    EXPECT_EQ(session.Resizes().back(), std::make_pair(c.width, c.height)) << c.factor;
    XWindowAttributes attributes{};
    XGetWindowAttributes(host.Connection(), session.Widget(), &attributes);
    EXPECT_EQ(attributes.width, c.width) << c.factor;
    EXPECT_EQ(attributes.height, c.height) << c.factor;
    const std::vector<uint32_t> shown =
        host.Capture(session.Widget(), 0, 0, c.comparedWidth, c.height);
    EXPECT_EQ(Mismatches(shown, LeftColumns(OffScreenPanel({}, c.scale), c.width, c.comparedWidth)),
              0)
        << c.factor;
  }
}

TEST_F(Lv2Ui, PortEventsMoveTheControlsAndWriteNothingBack)
{
  // Plain values; the normalised ones a VST 2.4 host would set for them.
  struct Event
  {
    int param;
    float plain;
    float normalised;
  };
  const Event events[] = {{kOversample.param, 1.0f, 1.0f},
                          {kMid2Level.param, 20.0f, 1.0f},
                          {kMid1Freq.param, 5.0f, 1.0f},
                          {kGain.param, -17.0f, 0.1f}};
  std::vector<Setting> settings;
  for (const Event& e : events)
  {
    session.PortEvent(Port(e.param), e.plain);
    settings.push_back({e.param, e.normalised});
  }
  // Not a control port, not a float: nothing.
  session.PortEvent(0, 0.5f);
  session.PortEvent(99, 0.5f);
  session.Settle();
  EXPECT_EQ(Mismatches(Screen(), OffScreenPanel(settings)), 0);
  EXPECT_TRUE(session.Calls().empty());
}

TEST_F(Lv2Ui, LevelKnobDragWritesPlainValuesBetweenTouches)
{
  const int x = kGain.CentreX();
  int y = kGain.CentreY();
  session.Press(Button1, x, y);
  double value = kGainDefault;
  std::vector<double> expected;
  for (int dY : {-10, -10, 30, -7})
  {
    y += dY;
    session.MoveTo(x, y);
    session.IdleFor(4);
    value = AfterDrag(value, dY, kGain, false);
    expected.push_back(kGainMin + value * kGainSpan);
  }
  session.Release(Button1);
  session.IdleFor(10);

  const auto& calls = session.Calls();
  ASSERT_EQ(calls.size(), expected.size() + 2);
  EXPECT_EQ(calls.front().kind, Lv2UiSession::Call::TouchBegin);
  EXPECT_EQ(calls.front().port, Port(kGain.param));
  for (size_t i = 0; i < expected.size(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i + 1].kind, Lv2UiSession::Call::Write);
    EXPECT_EQ(calls[i + 1].port, Port(kGain.param));
    EXPECT_NEAR(calls[i + 1].value, expected[i], kGainSpan * kAutomationTolerance);
  }
  EXPECT_EQ(calls.back().kind, Lv2UiSession::Call::TouchEnd);
  EXPECT_EQ(calls.back().port, Port(kGain.param));
}

TEST_F(Lv2Ui, SteppedKnobDragWritesEachPositionOnceAndTheHostsEchoWritesNothing)
{
  // The high-pass (64 high, six positions 0.2 apart): 30 pixels up is 0.117,
  // position 1, where the knob settles at the next ticks (0.2); 30 more are
  // 0.317, position 2. Each position is written once.
  const int x = kHpf.CentreX();
  int y = kHpf.CentreY();
  session.Press(Button1, x, y);
  for (int move = 0; move < 2; ++move)
  {
    y -= 30;
    session.MoveTo(x, y);
    session.IdleFor(2 * Lv2UiSession::kTickMs);
  }
  session.Release(Button1);
  session.IdleFor(10);

  const auto calls = session.Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, Lv2UiSession::Call::TouchBegin);
  const float positions[] = {1.0f, 2.0f};
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_EQ(calls[size_t(i) + 1].kind, Lv2UiSession::Call::Write);
    EXPECT_EQ(calls[size_t(i) + 1].port, Port(kHpf.param));
    EXPECT_EQ(calls[size_t(i) + 1].value, positions[i]);
  }
  EXPECT_EQ(calls[3].kind, Lv2UiSession::Call::TouchEnd);

  // A host hands every written value back as a port event.
  session.ClearCalls();
  for (const auto& call : calls)
    if (call.kind == Lv2UiSession::Call::Write) session.PortEvent(call.port, call.value);
  session.Settle();
  EXPECT_TRUE(session.Calls().empty());
  EXPECT_EQ(Mismatches(Screen(), OffScreenPanel({{kHpf.param, 0.4f}})), 0);
}

TEST_F(Lv2Ui, SwitchClickWritesItsState)
{
  session.Press(Button1, kOversample.CentreX(), kOversample.CentreY());
  session.Release(Button1);
  session.IdleFor(10);
  const std::vector<Lv2UiSession::Call> writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].port, Port(kOversample.param));
  EXPECT_EQ(writes[0].value, 1.0f);
  EXPECT_EQ(session.Calls().back().kind, Lv2UiSession::Call::TouchEnd);
}

TEST_F(Lv2Ui, TypedValueIsWrittenAsAPlainValue)
{
  session.Press(Button3, kGain.CentreX(), kGain.CentreY());
  session.Release(Button3);
  session.IdleFor(10);
  ASSERT_NE(host.OnlyChild(session.Widget()), 0u) << "no value entry";
  host.Type("-7.5");
  host.Tap(XK_Return);
  for (int i = 0; i < 100 && Writes().empty(); ++i) session.IdleFor(5);
  const std::vector<Lv2UiSession::Call> writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].port, Port(kGain.param));
  EXPECT_NEAR(writes[0].value, -7.5, kGainSpan * kAutomationTolerance);
}

TEST(Lv2UiLifecycle, TwoHundredInstantiationsLeaveNothingBehind)
{
  X11Host host;
  ASSERT_TRUE(host.Usable()) << "no X display";
  Lv2UiSession session(host);
  ASSERT_TRUE(session.Loaded()) << session.Error();
  // Paint, take events, and leave a list or a text field open for the
  // cleanup.
  const auto cycle = [&](int i)
  {
    ASSERT_NE(session.Instantiate(), 0u);
    session.IdleFor(2);
    const ControlArea& control = i % 2 ? kGain : kMid2Freq;
    host.MoveTo(session.Widget(), control.CentreX() + i % 3, control.CentreY());
    host.Click(Button3);
    session.IdleFor(4);
    session.Cleanup();
  };
  // The first cycles make what Xlib keeps once made.
  for (int i = 0; i < 5; ++i) cycle(i);
  const int windows = host.WindowCount();
  const int files = OpenFileCount();
  const long long heap = HeapInUse();
  for (int i = 0; i < 200; ++i) cycle(i);

  std::printf("windows %d -> %d, open files %d -> %d, heap in use %lld -> %lld\n", windows,
              host.WindowCount(), files, OpenFileCount(), heap, HeapInUse());
  EXPECT_EQ(host.WindowCount(), windows);
  EXPECT_EQ(OpenFileCount(), files);
  EXPECT_LE(HeapInUse() - heap, kHeapTolerance);
  EXPECT_EQ(host.OnlyChild(host.Frame()), 0u);
}

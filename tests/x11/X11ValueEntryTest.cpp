// The value entry on X11 through the real orvel-eq.so: a right click opens a
// list or a text field over the control, on the screen and with the keyboard
// focus; what is picked or typed reaches the host as automation on the next
// tick; Escape or a click beside the field drops it.
#include "tests/support/PngFile.h"
#include "tests/support/EditGestures.h"
#include "tests/support/PanelLayout.h"
#include "tests/x11/X11EditorSession.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{

constexpr uint32_t kPaper = 0xFFFFFFFFu;
constexpr int kRowHeight = 16;

struct Field
{
  Window window = 0;
  XWindowAttributes attributes{};
};

class X11ValueEntry : public X11EditorTest
{
protected:
  // The editor's only child window: the open field.
  Field OpenField() const
  {
    Field field;
    field.window = host.OnlyChild(session.Editor());
    if (field.window) XGetWindowAttributes(host.Connection(), field.window, &field.attributes);
    return field;
  }

  // Opens the field with a right click on the control and lets it take the
  // focus; the host's log starts empty after that.
  Field RightClick(const ControlArea& control)
  {
    session.Click(Button3, control.CentreX(), control.CentreY());
    session.IdleFor(10);
    session.Host().ClearLog();
    return OpenField();
  }

  // Idles until the host has heard an automation, for at most half a second.
  bool IdleUntilAutomation()
  {
    for (int i = 0; i < 100 && session.Host().Count(audioMasterAutomate) == 0; ++i)
      session.IdleFor(5);
    return session.Host().Count(audioMasterAutomate) > 0;
  }
};

} // namespace

TEST_F(X11ValueEntry, SteppedKnobListShowsEveryTextOnTheScreenAndAClickPicks)
{
  // "MF 2 Freq" has seven texts, the longest of seven characters: the list
  // is 8 × 7 + 24 pixels wide, one row a text, the current one ("2500 Hz",
  // value 3) highlighted.
  const Field field = RightClick(kMid2Freq);
  ASSERT_NE(field.window, 0u);
  const XWindowAttributes& a = field.attributes;
  EXPECT_EQ(a.map_state, IsViewable);
  EXPECT_EQ(a.width, 80);
  EXPECT_EQ(a.height, 7 * kRowHeight + 2);
  EXPECT_GE(a.x, 0);
  EXPECT_GE(a.y, 0);
  EXPECT_LE(a.x + a.width, kPanelWidth);
  EXPECT_LE(a.y + a.height, kPanelHeight);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(host.Connection(), &focus, &revert);
  EXPECT_EQ(focus, field.window);

  const std::vector<uint32_t> screen =
      host.Capture(session.Editor(), 0, 0, kPanelWidth, kPanelHeight);
  EXPECT_TRUE(WritePngFile("orvel-eq-x11-list.png", screen.data(), kPanelWidth, kPanelHeight));
  // Read from the editor's window: what the screen shows there.
  const std::vector<uint32_t> shown = host.Capture(session.Editor(), a.x, a.y, a.width, a.height);
  for (int row = 0; row < 7; ++row)
  {
    SCOPED_TRACE(row);
    int paper = 0;
    int ink = 0;
    for (int y = 1 + row * kRowHeight; y < 1 + (row + 1) * kRowHeight; ++y)
      for (int x = 1; x < a.width - 1; ++x)
      {
        const uint32_t p = shown[size_t(y) * a.width + x];
        paper += p == kPaper;
        ink += (p & 0xFF) < 0x60;
      }
    EXPECT_GT(ink, 20) << "a text in the row";
    if (row == 3)
      EXPECT_EQ(paper, 0) << "the current value's row is highlighted";
    else
      EXPECT_GT(paper, 300);
  }

  // Picking "6000 Hz" (value 5 of 0 .. 6) commits it on the next tick.
  session.Click(Button1, a.x + 10, a.y + 1 + 5 * kRowHeight + 8);
  ASSERT_TRUE(IdleUntilAutomation());
  session.IdleFor(2 * X11EditorSession::kTickMs);
  // A stepped knob passes an outside change on once more when it draws it.
  for (const HostCall& call : session.Host().Calls(audioMasterAutomate))
  {
    EXPECT_EQ(call.index, kMid2Freq.param);
    EXPECT_FLOAT_EQ(call.opt, 5.0f / 6.0f);
  }
  EXPECT_EQ(session.Host().Count(audioMasterBeginEdit), 0);
  EXPECT_EQ(OpenField().window, 0u);
}

TEST_F(X11ValueEntry, ListTakesArrowKeysAndEnter)
{
  // From "35 Hz" (value 0) two down, one up: "60 Hz", value 1 of 0 .. 3.
  ASSERT_NE(RightClick(kLowShelfFreq).window, 0u);
  host.Tap(XK_Down);
  host.Tap(XK_Down);
  host.Tap(XK_Up);
  host.Tap(XK_Return);
  ASSERT_TRUE(IdleUntilAutomation());
  EXPECT_FLOAT_EQ(LastAutomation(session.Host(), kLowShelfFreq.param), 1.0f / 3.0f);
}

TEST_F(X11ValueEntry, TypedValueAndEnterArriveAsAutomationOnTheNextTick)
{
  // The text field starts with the current text selected: typing replaces
  // it. -7.5 dB on the gain's -20 .. 10 is (−7.5 + 20) / 30.
  const Field field = RightClick(kGain);
  ASSERT_NE(field.window, 0u);
  EXPECT_EQ(field.attributes.map_state, IsViewable);
  host.Type("-7.5");
  session.IdleFor(2);
  const std::vector<uint32_t> screen =
      host.Capture(session.Editor(), 0, 0, kPanelWidth, kPanelHeight);
  EXPECT_TRUE(WritePngFile("orvel-eq-x11-field.png", screen.data(), kPanelWidth, kPanelHeight));
  host.Tap(XK_Return);
  session.IdleFor(2);
  // The Enter key has been read; the value goes with the next tick.
  ASSERT_TRUE(IdleUntilAutomation());
  EXPECT_EQ(session.Host().Count(audioMasterAutomate), 1);
  EXPECT_NEAR(LastAutomation(session.Host(), kGain.param), 12.5 / 30.0, 1e-6);
  EXPECT_EQ(session.Host().Count(audioMasterBeginEdit), 0);
  EXPECT_EQ(session.Host().Count(audioMasterEndEdit), 0);
  EXPECT_EQ(OpenField().window, 0u);
}

TEST_F(X11ValueEntry, BackspaceEditsTheTypedText)
{
  // "-7.5", back to "-7", then "3": -73 dB, limited to the range's -20.
  ASSERT_NE(RightClick(kMid1Level).window, 0u);
  host.Type("-7.5");
  host.Tap(XK_BackSpace);
  host.Tap(XK_BackSpace);
  host.Type("3");
  host.Tap(XK_Return);
  ASSERT_TRUE(IdleUntilAutomation());
  EXPECT_EQ(LastAutomation(session.Host(), kMid1Level.param), 0.0f);
}

TEST_F(X11ValueEntry, EscapeOrAClickBesideTheFieldDropsIt)
{
  // The click reaches no control either.
  const std::function<void()> drops[] = {
      [&] { host.Tap(XK_Escape); }, [&] { session.Click(Button1, 20, 200); },
      [&] { session.Click(Button3, kOversample.CentreX(), kOversample.CentreY()); },
      [&] { session.Click(Button1, kOversample.CentreX(), kOversample.CentreY()); }};
  int i = 0;
  for (const auto& drop : drops)
  {
    SCOPED_TRACE(i++);
    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // no double clicks
    ASSERT_NE(RightClick(kMid2Level).window, 0u);
    host.Type("5");
    drop();
    session.IdleFor(3 * X11EditorSession::kTickMs);
    EXPECT_EQ(OpenField().window, 0u);
    EXPECT_EQ(session.Host().Count(audioMasterAutomate), 0);
    EXPECT_EQ(session.Host().Count(audioMasterBeginEdit), 0);
    EXPECT_EQ(session.Host().Count(audioMasterEndEdit), 0);
    EXPECT_EQ(session.Plug().GetParameter(kOversample.param), 0.0f);
  }
}

// What the editor's X11 window shows on the screen, read back from the
// server, against the same panel rendered off-screen. Each run leaves the
// screen's picture in the build tree beside the off-screen one.
#include "tests/support/PngFile.h"
#include "tests/support/PanelLayout.h"
#include "tests/x11/OffScreenPanel.h"
#include "tests/x11/X11EditorSession.h"

#include <X11/Xutil.h>

#include <vector>

namespace
{

class X11Paint : public X11EditorTest
{
protected:
  std::vector<uint32_t> Screen() const
  {
    return host.Capture(session.Editor(), 0, 0, kPanelWidth, kPanelHeight);
  }
};

} // namespace

TEST_F(X11Paint, WindowShowsThePanelAsRenderedOffScreen)
{
  const std::vector<uint32_t> shown = Screen();
  EXPECT_TRUE(WritePngFile("orvel-eq-x11.png", shown.data(), kPanelWidth, kPanelHeight));
  EXPECT_EQ(Mismatches(shown, OffScreenPanel({})), 0);
}

TEST_F(X11Paint, HostChangesShowAfterTheNextTicks)
{
  const std::vector<Setting> settings = {{kOversample.param, 1.0f},
                                         {kMid2Level.param, 1.0f},
                                         {kMid1Freq.param, 1.0f},
                                         {kGain.param, 0.1f}};
  for (const Setting& s : settings) session.Plug().SetParameter(s.first, s.second);
  session.Settle();
  EXPECT_EQ(Mismatches(Screen(), OffScreenPanel(settings)), 0);
}

TEST_F(X11Paint, AnUncoveredPartIsRepaintedFromTheBackBuffer)
{
  // A window of the host's over the panel leaves its own pixels behind when
  // it goes: the editor's window has no background for the server to fill.
  Display* display = host.Connection();
  const Window cover = XCreateSimpleWindow(display, host.Frame(), 100, 40, 300, 120, 0, 0,
                                           WhitePixel(display, DefaultScreen(display)));
  XMapRaised(display, cover);
  XSync(display, False);
  session.IdleFor(X11EditorSession::kTickMs);
  XDestroyWindow(display, cover);
  XSync(display, False);
  const std::vector<uint32_t> panel = OffScreenPanel({});
  // Nothing is dirty: only the exposure repaints.
  EXPECT_EQ(Mismatches(Screen(), panel, false), 300 * 120);
  session.IdleFor(5);
  EXPECT_EQ(Mismatches(Screen(), panel), 0);
}

TEST(X11PaintWithoutIdle, ThePanelIsOnTheScreenWhenTheOpenReturns)
{
  // Some hosts send no idle call at all (an editor mode that only shows the
  // window, a validator's first openings). A second open shows what the
  // host changed while the editor was closed.
  X11Host host;
  ASSERT_TRUE(host.Usable()) << "no X display";
  X11EditorSession session(host);
  ASSERT_TRUE(session.Loaded()) << session.Error();
  const std::vector<Setting> settings[] = {{}, {{kGain.param, 0.2f}, {kMid1Level.param, 0.9f}}};
  for (const std::vector<Setting>& opened : settings)
  {
    SCOPED_TRACE(opened.size());
    for (const Setting& s : opened) session.Plug().SetParameter(s.first, s.second);
    ASSERT_NE(session.Open(), 0u);
    EXPECT_EQ(Mismatches(host.Capture(session.Editor(), 0, 0, kPanelWidth, kPanelHeight),
                         OffScreenPanel(opened)),
              0);
    session.Close();
  }
}

// The editor of orvel-eq.clap in a real X11 window under Xvfb, driven by the
// test host's timer and its watch on the window-system connection: a drag
// with real XTest input reaches the host as a gesture in the next process
// call or flush, and values the host sends move the knob on the screen.
#include "tests/clap/ClapGestures.h"
#include "tests/clap/ClapTestModule.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/x11/OffScreenPanel.h"
#include "tests/support/x11/X11Host.h"

#include <chrono>
#include <vector>

namespace
{

constexpr int kFrames = 256;

class ClapX11Editor : public ClapTest
{
protected:
  void SetUp() override
  {
    ClapTest::SetUp();
    ASSERT_TRUE(screen.Usable()) << "no X display";
    const clap_plugin_gui_t* gui = clap->Gui();
    ASSERT_TRUE(gui->is_api_supported(&clap->Plugin(), "x11", false));
    ASSERT_TRUE(gui->create(&clap->Plugin(), "x11", false));
    clap_window_t parent{};
    parent.api = "x11";
    parent.x11 = screen.Frame();
    ASSERT_TRUE(gui->set_parent(&clap->Plugin(), &parent));
    ASSERT_TRUE(gui->show(&clap->Plugin()));
    // One 33 ms timer for the ticks, the connection watched for events.
    ASSERT_EQ(clap->TimerCount(), 1u);
    ASSERT_EQ(clap->DescriptorCount(), 1u);
    editor = screen.OnlyChild(screen.Frame());
    ASSERT_NE(editor, 0u);
    RunLoopFor(150);
  }

  void TearDown() override
  {
    if (clap && clap->Gui()) clap->Gui()->destroy(&clap->Plugin());
    if (clap)
    {
      EXPECT_EQ(clap->TimerCount() + clap->DescriptorCount(), 0u);
    }
    ClapTest::TearDown();
  }

  // The host's run loop: timers every 5 ms, the descriptor watched in between.
  void RunLoopFor(int ms)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      clap->RunTimers();
      clap->PollDescriptors(5);
    } while (std::chrono::steady_clock::now() < end);
  }

  // Drags the knob upwards by steps of 10 pixels with the left button.
  void DragUp(const ControlArea& knob, int steps)
  {
    screen.MoveTo(editor, knob.CentreX(), knob.CentreY());
    screen.Button(1, true);
    RunLoopFor(40);
    for (int i = 1; i <= steps; ++i)
    {
      screen.MoveTo(editor, knob.CentreX(), knob.CentreY() - 10 * i);
      RunLoopFor(40);
    }
    screen.Button(1, false);
    RunLoopFor(40);
  }

  std::vector<uint32_t> Knob(const ControlArea& area) const
  {
    return screen.Capture(editor, area.left, area.top, area.Width(), area.Height());
  }

  X11Host screen;
  Window editor = 0;
};

TEST_F(ClapX11Editor, ADragArrivesInTheNextProcessCallAsOneGesture)
{
  ASSERT_TRUE(clap->Activate(48000, 1, kFrames));
  ASSERT_TRUE(clap->StartProcessing());
  DragUp(kGain, 4);
  const double dragged = clap->Value(ParamGain);
  EXPECT_GT(dragged, 0.0);
  EXPECT_GT(clap->FlushRequests(), 0);
  ChannelBuffers<float> in(2, kFrames), out(2, kFrames);
  ClapOutputEvents events;
  EXPECT_EQ(clap->ProcessWithEvents(in.Arrays(), out.Arrays(), kFrames, nullptr, &events),
            CLAP_PROCESS_CONTINUE);
  EXPECT_EQ(events.Malformed(), 0);
  ExpectRisingGesture(events.Events(), ParamGain, dragged);
  events.Clear();
  clap->ProcessWithEvents(in.Arrays(), out.Arrays(), kFrames, nullptr, &events);
  EXPECT_TRUE(events.Events().empty());
}

// The host's scale on the open editor: the size it reports, and the screen
// against the panel rendered off-screen at that scale, once the host's
// window has followed (at 2 only the columns the test screen has).
TEST_F(ClapX11Editor, TheHostsScaleResizesTheOpenEditorAndTheScreenShowsThePanelAtIt)
{
  const clap_plugin_gui_t* gui = clap->Gui();
  const struct
  {
    double scale;
    uint32_t width, height;
    int comparedWidth;
  } cases[] = {{1.5, 996, 322, 996}, {2.0, 1328, 430, 1200}, {1.0, 664, 215, 664}};
  for (const auto& c : cases)
  {
    ASSERT_TRUE(gui->set_scale(&clap->Plugin(), c.scale));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(&clap->Plugin(), &width, &height));
    EXPECT_EQ(width, c.width) << c.scale;
    EXPECT_EQ(height, c.height) << c.scale;
    XResizeWindow(screen.Connection(), screen.Frame(), width, height);
    XSync(screen.Connection(), False);
    RunLoopFor(150);
    const std::vector<uint32_t> shown = screen.Capture(editor, 0, 0, c.comparedWidth, int(height));
    EXPECT_EQ(
        Mismatches(shown, LeftColumns(OffScreenPanel({}, c.scale), int(width), c.comparedWidth)), 0)
        << c.scale;
  }
}

// CLAP cannot ask its host for another size, so a right click on the
// panel's background opens no size menu: the panel stays as it was.
TEST_F(ClapX11Editor, ARightClickOnTheBackgroundOpensNoSizeMenu)
{
  screen.MoveTo(editor, 5, 100);
  screen.Click(3);
  RunLoopFor(150);
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(clap->Gui()->get_size(&clap->Plugin(), &width, &height));
  EXPECT_EQ(width, 664u);
  EXPECT_EQ(height, 215u);
  EXPECT_EQ(Mismatches(screen.Capture(editor, 0, 0, 664, 215), OffScreenPanel()), 0);
}

TEST_F(ClapX11Editor, WhileInactiveAFlushOnTheMainThreadCarriesIt)
{
  DragUp(kHighShelfLevel, 3);
  ClapInputEvents none;
  // A host list that takes two events a call gets the rest in order later.
  ClapOutputEvents first(2), rest;
  clap->Flush(none, first);
  clap->Flush(none, rest);
  std::vector<ClapOutputEvents::Event> all = first.Events();
  all.insert(all.end(), rest.Events().begin(), rest.Events().end());
  EXPECT_EQ(first.Events().size(), 2u);
  ExpectRisingGesture(all, ParamHighShelfLevel, clap->Value(ParamHighShelfLevel));
}

TEST_F(ClapX11Editor, ValuesFromTheHostMoveTheKnobOnTheScreen)
{
  ASSERT_TRUE(clap->Activate(48000, 1, kFrames));
  ASSERT_TRUE(clap->StartProcessing());
  const std::vector<uint32_t> atDefault = Knob(kMid1Level);
  ChannelBuffers<float> in(2, kFrames), out(2, kFrames);
  ClapInputEvents events;
  events.AddValue(10, ParamMid1Level, 15);
  clap->ProcessWithEvents(in.Arrays(), out.Arrays(), kFrames, &events);
  RunLoopFor(150);
  EXPECT_NE(Knob(kMid1Level), atDefault);
  events.Clear();
  events.AddValue(0, ParamMid1Level, 0);
  clap->ProcessWithEvents(in.Arrays(), out.Arrays(), kFrames, &events);
  RunLoopFor(150);
  EXPECT_EQ(Knob(kMid1Level), atDefault);
}

} // namespace

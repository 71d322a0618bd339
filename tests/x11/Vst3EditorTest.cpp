// The editor of the real Orvel EQ.vst3 through IPlugView, in a child of the
// host's X11 window, driven only by the host's run loop: what the screen
// shows, real pointer input as edit gestures to the host's component
// handler, host values on the knobs, and many attach and remove cycles.
#include "host/Vst3Plugin.h"
#include "host/Vst3RunLoop.h"
#include "tests/support/EditGestures.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/PngFile.h"
#include "tests/support/x11/OffScreenPanel.h"
#include "tests/support/x11/ProcessCounts.h"
#include "tests/support/x11/X11Host.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace
{

using namespace vst3;

constexpr const char* kBundlePath = "./Orvel EQ.vst3";
constexpr std::chrono::milliseconds kTick(40);
constexpr int kCycles = 200;

class Vst3Editor : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(host.Usable()) << "no X display";
    std::string error;
    plugin = Vst3Plugin::Load(kBundlePath, error);
    ASSERT_TRUE(plugin) << error;
    plugin->SetRunLoop(&loop);
    ASSERT_TRUE(Open());
    loop.RunFor(3 * kTick);
  }

  bool Open()
  {
    const bool opened =
        plugin->OpenEditor(reinterpret_cast<void*>(static_cast<uintptr_t>(host.Frame())));
    editor = host.OnlyChild(host.Frame());
    return opened && editor != 0;
  }

  std::vector<uint32_t> Screen() const
  {
    return host.Capture(editor, 0, 0, kPanelWidth, kPanelHeight);
  }

  X11Host host;
  Vst3RunLoop loop;
  std::unique_ptr<Vst3Plugin> plugin;
  Window editor = 0;
};

} // namespace

TEST_F(Vst3Editor, ViewIsThePanelsSizeAndTheScreenShowsItAsRenderedOffScreen)
{
  ViewRect size{};
  ASSERT_EQ(kResultOk, plugin->View()->getSize(&size));
  EXPECT_EQ(kPanelWidth, size.right - size.left);
  EXPECT_EQ(kPanelHeight, size.bottom - size.top);
  const std::vector<uint32_t> shown = Screen();
  EXPECT_TRUE(WritePngFile("orvel-eq-vst3-x11.png", shown.data(), kPanelWidth, kPanelHeight));
  EXPECT_EQ(Mismatches(shown, OffScreenPanel({})), 0);
}

// The content scale a host gives resizes the open view through the frame,
// and the screen shows the panel rendered off-screen at that scale: at 2
// only the columns that fit on the test screen are compared.
TEST_F(Vst3Editor, ContentScaleResizesThroughTheFrameAndTheScreenShowsThePanelAtIt)
{
  IPlugViewContentScaleSupport* scaling = nullptr;
  ASSERT_EQ(kResultOk, plugin->View()->queryInterface(IPlugViewContentScaleSupport::kIid.bytes,
                                                      reinterpret_cast<void**>(&scaling)));
  const struct
  {
    float factor;
    int width, height, comparedWidth;
  } cases[] = {{1.5f, 996, 322, 996}, {2.0f, 1328, 430, 1200}, {1.0f, 664, 215, 664}};
  int resizes = 0;
  for (const auto& c : cases)
  {
    ASSERT_EQ(kResultOk, scaling->setContentScaleFactor(c.factor));
    ASSERT_EQ(++resizes, plugin->Frame()->ResizeCount()) << c.factor;
    const ViewRect asked = plugin->Frame()->LastSize();
    EXPECT_EQ(c.width, asked.right - asked.left) << c.factor;
    EXPECT_EQ(c.height, asked.bottom - asked.top) << c.factor;
    ViewRect size{};
    ASSERT_EQ(kResultOk, plugin->View()->getSize(&size));
    EXPECT_EQ(c.width, size.right - size.left) << c.factor;
    XResizeWindow(host.Connection(), host.Frame(), unsigned(c.width), unsigned(c.height));
    XSync(host.Connection(), False);
    loop.RunFor(3 * kTick);
    const std::vector<uint32_t> expected =
        LeftColumns(OffScreenPanel({}, c.factor), c.width, c.comparedWidth);
    EXPECT_EQ(Mismatches(host.Capture(editor, 0, 0, c.comparedWidth, c.height), expected), 0)
        << c.factor;
  }
  // The same scale again changes no size: the host is not asked.
  ASSERT_EQ(kResultOk, scaling->setContentScaleFactor(1.1f));
  EXPECT_EQ(resizes, plugin->Frame()->ResizeCount());
  scaling->release();
}

TEST_F(Vst3Editor, DragIsOneGestureToTheComponentHandler)
{
  const int x = kGain.CentreX();
  int y = kGain.CentreY();
  host.MoveTo(editor, x, y);
  host.Button(Button1, true);
  double value = kGainDefault;
  std::vector<double> expected;
  for (int dY : {-10, -10, 30, 400, -30})
  {
    y += dY;
    host.MoveTo(editor, x, y);
    value = AfterDrag(value, dY, kGain, false);
    expected.push_back(value);
  }
  host.Button(Button1, false);
  loop.RunFor(2 * kTick);

  const std::vector<Vst3Edit>& edits = plugin->Handler().Edits();
  ASSERT_EQ(expected.size() + 2, edits.size());
  EXPECT_EQ(Vst3Edit::Begin, edits.front().kind);
  EXPECT_EQ(static_cast<ParamID>(kGain.param), edits.front().id);
  for (size_t i = 0; i < expected.size(); ++i)
  {
    EXPECT_EQ(Vst3Edit::Perform, edits[i + 1].kind);
    EXPECT_EQ(static_cast<ParamID>(kGain.param), edits[i + 1].id);
    EXPECT_NEAR(expected[i], edits[i + 1].value, kAutomationTolerance) << i;
  }
  EXPECT_EQ(Vst3Edit::End, edits.back().kind);
  EXPECT_NEAR(expected.back(), plugin->NormalizedValue(kGain.param), kAutomationTolerance);
}

TEST_F(Vst3Editor, HostValuesMoveTheKnobsOnTheScreen)
{
  const std::vector<Setting> settings = {{kOversample.param, 1.0f},
                                         {kMid2Level.param, 1.0f},
                                         {kMid1Freq.param, 1.0f},
                                         {kGain.param, 0.1f}};
  for (const Setting& s : settings)
    plugin->Controller()->setParamNormalized(static_cast<ParamID>(s.first), s.second);
  loop.RunFor(3 * kTick);
  EXPECT_EQ(Mismatches(Screen(), OffScreenPanel(settings)), 0);
  EXPECT_TRUE(plugin->Handler().Edits().empty()) << "the host hears its own values back";
}

// While attached the view's handlers are on the run loop; removed, they
// are gone, with every reference the view took.
TEST_F(Vst3Editor, TwoHundredAttachAndRemoveCyclesLeaveNothingBehind)
{
  EXPECT_EQ(1, loop.TimerCount());
  EXPECT_EQ(1, loop.EventHandlerCount()) << "the editor's connection";
  const auto cycle = [&]
  {
    plugin->CloseEditor();
    ASSERT_EQ(0, loop.TimerCount());
    ASSERT_EQ(0, loop.EventHandlerCount());
    ASSERT_EQ(0, loop.Borrowed());
    ASSERT_TRUE(Open());
    loop.RunFor(std::chrono::milliseconds(2));
  };
  for (int i = 0; i < 5; ++i) cycle();
  const int windows = host.WindowCount();
  const int files = OpenFileCount();
  const long long heap = HeapInUse();
  for (int i = 0; i < kCycles; ++i) cycle();
  EXPECT_EQ(windows, host.WindowCount());
  EXPECT_EQ(files, OpenFileCount());
  EXPECT_LE(HeapInUse() - heap, kHeapTolerance);
  plugin->CloseEditor();
  EXPECT_EQ(0u, host.OnlyChild(host.Frame()));
}

// A host that terminates the controller before it removes the view: the
// editor goes with the controller's plug-in object, and the view's
// handlers, still on the run loop, find nothing to drive.
TEST_F(Vst3Editor, ControllerTerminatedUnderAnOpenViewLeavesTheViewInert)
{
  ASSERT_EQ(kResultOk, plugin->Controller()->terminate());
  loop.RunFor(3 * kTick);
  EXPECT_EQ(0u, host.OnlyChild(host.Frame()));
  plugin->CloseEditor();
  EXPECT_EQ(0, loop.TimerCount());
}

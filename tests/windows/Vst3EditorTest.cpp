// The editor of the real Orvel EQ.vst3 through IPlugView, a child of the
// host's window under Wine: it shows what the VST 2.4 module's editor shows,
// mouse messages become one edit gesture to the host's component handler,
// host values move the knobs, and the window comes and goes with the view.
#include "host/Vst3Plugin.h"
#include "tests/support/EditGestures.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/PngFile.h"
#include "tests/support/win32/EditorSession.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"
#include "tests/windows/ScreenCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace vst3;

constexpr const char* kBundlePath = ".\\Orvel EQ.vst3";
constexpr int kFirstTicks = 3;

class Vst3EditorWin32 : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    plugin = Vst3Plugin::Load(kBundlePath, error);
    ASSERT_TRUE(plugin) << error;
    ASSERT_TRUE(plugin->OpenEditor(HostFrame(1)));
    window = ChildOfClass(HostFrame(1), EditorSession::kEditorClass);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(RunTicks(window, kFirstTicks), kFirstTicks);
    ASSERT_TRUE(vst2.Loaded()) << vst2.Error();
    ASSERT_NE(vst2.Open(HostFrame(0)), nullptr);
    ASSERT_EQ(RunTicks(vst2.Window(), kFirstTicks), kFirstTicks);
  }

  std::vector<uint32_t> Vst3Screen() const
  {
    return CaptureWindow(window, kPanelWidth, kPanelHeight);
  }
  std::vector<uint32_t> Vst2Screen() const
  {
    return CaptureWindow(vst2.Window(), kPanelWidth, kPanelHeight);
  }

  std::unique_ptr<Vst3Plugin> plugin;
  HWND window = nullptr;
  EditorSession vst2;
};

} // namespace

TEST_F(Vst3EditorWin32, ShowsWhatTheVst2EditorShows)
{
  const std::vector<uint32_t> shown = Vst3Screen();
  EXPECT_TRUE(WritePngFile("orvel-eq-vst3-window.png", shown.data(), kPanelWidth, kPanelHeight));
  EXPECT_TRUE(shown == Vst2Screen());
}

TEST_F(Vst3EditorWin32, DragIsOneGestureToTheComponentHandler)
{
  const int x = kGain.CentreX();
  int y = kGain.CentreY();
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  double value = kGainDefault;
  std::vector<double> expected;
  for (int dY : {-10, -10, 30, -30})
  {
    y += dY;
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    value = AfterDrag(value, dY, kGain, false);
    expected.push_back(value);
  }
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  const std::vector<Vst3Edit>& edits = plugin->Handler().Edits();
  ASSERT_EQ(expected.size() + 2, edits.size());
  EXPECT_EQ(Vst3Edit::Begin, edits.front().kind);
  for (size_t i = 0; i < expected.size(); ++i)
  {
    EXPECT_EQ(Vst3Edit::Perform, edits[i + 1].kind);
    EXPECT_EQ(static_cast<ParamID>(kGain.param), edits[i + 1].id);
    EXPECT_NEAR(expected[i], edits[i + 1].value, kAutomationTolerance);
  }
  EXPECT_EQ(Vst3Edit::End, edits.back().kind);
}

TEST_F(Vst3EditorWin32, HostValuesMoveTheKnobsAsInTheVst2Editor)
{
  const std::pair<int, float> settings[] = {{kOversample.param, 1.0f},
                                            {kMid2Level.param, 1.0f},
                                            {kMid1Freq.param, 1.0f},
                                            {kGain.param, 0.1f}};
  for (const auto& s : settings)
  {
    plugin->Controller()->setParamNormalized(static_cast<ParamID>(s.first), s.second);
    vst2.Plug().SetParameter(s.first, s.second);
  }
  ASSERT_EQ(RunTicks(window, 3), 3);
  ASSERT_EQ(RunTicks(vst2.Window(), 3), 3);
  EXPECT_TRUE(Vst3Screen() == Vst2Screen());
  EXPECT_TRUE(plugin->Handler().Edits().empty());
}

TEST_F(Vst3EditorWin32, RemovedViewTakesItsWindowAlong)
{
  for (int cycle = 0; cycle < 20; ++cycle)
  {
    plugin->CloseEditor();
    RunPending();
    ASSERT_EQ(nullptr, ChildOfClass(HostFrame(1), EditorSession::kEditorClass));
    ASSERT_TRUE(plugin->OpenEditor(HostFrame(1)));
    ASSERT_NE(nullptr, ChildOfClass(HostFrame(1), EditorSession::kEditorClass));
  }
}

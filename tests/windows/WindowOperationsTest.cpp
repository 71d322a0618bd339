// Editor operations that the equalizer never calls and the host cannot reach
// (resizing, text, folders), on an editor made in this program.
#include "tests/support/win32/HostWindow.h"
#include "editor/win32/IGraphicsWindow.h"
#include "editor/IKnobMultiControl.h"
#include "tests/support/win32/MessageLoop.h"
#include "plug/velmarra.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr int kFieldID = 99;

class WindowOperations : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_NE(editor, nullptr); }

  velmarra plug{nullptr};
  IGraphicsWindow* editor = dynamic_cast<IGraphicsWindow*>(plug.Editor());
};

} // namespace

TEST_F(WindowOperations, ResizeDropsAnOpenFieldAndGrowsTheWindowWithItsParents)
{
  const HWND frame = HostFrame(0);
  HostPanel panel(frame, 20, 10, 700, 300);
  const auto window = static_cast<HWND>(editor->OpenEditorWindow(panel.Handle()));
  ASSERT_NE(window, nullptr);
  RunTicks(window, 2);
  // A field over the gain knob, which the resize deletes.
  SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(76, 115));
  SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(76, 115));
  ASSERT_NE(GetDlgItem(window, kFieldID), nullptr);
  const WindowPlace frameBefore = PlaceOf(frame);
  const WindowPlace panelBefore = PlaceOf(panel.Handle());

  editor->ResizeEditor(700, 250);
  EXPECT_EQ(GetDlgItem(window, kFieldID), nullptr);
  EXPECT_EQ(editor->ControlCount(), 0);
  EXPECT_EQ(editor->Width(), 700);
  const WindowPlace editorAfter = PlaceOf(window);
  EXPECT_EQ(editorAfter.inParent.x, 0);
  EXPECT_EQ(editorAfter.width, 700);
  EXPECT_EQ(editorAfter.height, 250);
  // Both parents grow by the change, 36 × 35, where they stand.
  const WindowPlace panelAfter = PlaceOf(panel.Handle());
  EXPECT_EQ(panelAfter.screen.left, panelBefore.screen.left);
  EXPECT_EQ(panelAfter.width, panelBefore.width + 36);
  EXPECT_EQ(panelAfter.height, panelBefore.height + 35);
  const WindowPlace frameAfter = PlaceOf(frame);
  EXPECT_EQ(frameAfter.screen.top, frameBefore.screen.top);
  EXPECT_EQ(frameAfter.width, frameBefore.width + 36);
  EXPECT_EQ(frameAfter.height, frameBefore.height + 35);
  EXPECT_EQ(RunTicks(window, 3), 3);

  // The editor can prompt again.
  IKnobMultiControl knob(&plug, 10, 10, ParamGain, editor->LoadStrip(104, "smallknob.png", 271));
  editor->PromptForValue(&knob, plug.Parameter(ParamGain));
  EXPECT_NE(GetDlgItem(window, kFieldID), nullptr);
  editor->CloseEditorWindow();
}

TEST_F(WindowOperations, RenderTextDrawsInTheStylesColourWithinTheArea)
{
  editor->PaintArea(IRect{0, 0, 664, 215});
  ITextStyle style;
  style.size = 24;
  style.colour = IColourARGB{255, 255, 0, 0};
  style.weight = TextWeightBold;
  style.align = TextAlignLeft;
  const IRect area{300, 100, 500, 140};
  const IColourARGB outside = editor->ReadPixel(299, 120);
  EXPECT_TRUE(editor->RenderText(style, "ORVEL", area));

  int red = 0;
  for (int y = area.T; y < area.B; ++y)
    for (int x = area.L; x < area.R; ++x)
    {
      const IColourARGB pixel = editor->ReadPixel(x, y);
      if (pixel.R == 255 && pixel.G == 0 && pixel.B == 0) ++red;
    }
  EXPECT_GT(red, 50);
  EXPECT_EQ(editor->ReadPixel(299, 120).Pack(), outside.Pack());
}

TEST_F(WindowOperations, FoldersAreTheProgramsWithTheirSeparator)
{
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string expected = path;
  expected.erase(expected.rfind('\\') + 1);
  DynString host;
  DynString plugin;
  editor->HostFolder(host);
  editor->PluginFolder(plugin);
  // In this program the plug-in's module is the program itself.
  EXPECT_EQ(host.Get(), expected);
  EXPECT_EQ(plugin.Get(), expected);
}

TEST_F(WindowOperations, AskingForAFileWithoutAWindowGivesNoPath)
{
  DynString path;
  path.Set("previous");
  editor->AskForFile(path, FileOpen, nullptr, nullptr);
  EXPECT_STREQ(path.Get(), "");
}

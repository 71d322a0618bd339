// The editor of orvel-eq.clap in a real Win32 child window under Wine: a
// drag in window messages reaches the host as one gesture in the next
// process call; the window ticks on its own timer, with no host timer.
#include "tests/clap/ClapGestures.h"
#include "tests/clap/ClapTestModule.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"

#include <windows.h>

namespace
{

constexpr int kFrames = 256;

using ClapWin32Editor = ClapTest;

TEST_F(ClapWin32Editor, ADragArrivesInTheNextProcessCallAsOneGesture)
{
  const clap_plugin_gui_t* gui = clap->Gui();
  ASSERT_TRUE(gui->is_api_supported(&clap->Plugin(), "win32", false));
  ASSERT_TRUE(gui->create(&clap->Plugin(), "win32", false));
  clap_window_t parent{};
  parent.api = "win32";
  parent.win32 = HostFrame(0);
  ASSERT_TRUE(gui->set_parent(&clap->Plugin(), &parent));
  ASSERT_TRUE(gui->show(&clap->Plugin()));
  HWND editor = ChildOfClass(HostFrame(0), "IPlugWndClass");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(clap->TimerCount(), 0u);
  EXPECT_GE(RunTicks(editor, 2), 2);

  ASSERT_TRUE(clap->Activate(48000, 1, kFrames));
  ASSERT_TRUE(clap->StartProcessing());
  const int x = kGain.CentreX(), y = kGain.CentreY();
  SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  for (int i = 1; i <= 4; ++i)
    SendMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y - 10 * i));
  SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(x, y - 40));
  RunPending();
  const double dragged = clap->Value(ParamGain);
  EXPECT_GT(dragged, 0.0);

  ChannelBuffers<float> in(2, kFrames), out(2, kFrames);
  ClapOutputEvents events;
  EXPECT_EQ(clap->ProcessWithEvents(in.Arrays(), out.Arrays(), kFrames, nullptr, &events),
            CLAP_PROCESS_CONTINUE);
  EXPECT_EQ(events.Malformed(), 0);
  ExpectRisingGesture(events.Events(), ParamGain, dragged);

  gui->destroy(&clap->Plugin());
  EXPECT_EQ(ChildOfClass(HostFrame(0), "IPlugWndClass"), nullptr);
}

} // namespace

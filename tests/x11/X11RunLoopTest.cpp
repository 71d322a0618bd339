// The hooks that a host's run loop drives instead of idle calls, on an
// editor made in this program: the connection to watch while the window is
// open, the events taken when it is readable, and redraw ticks from the
// host's timer.
#include "core/IEditorLink.h"
#include "plug/velmarra.h"
#include "tests/support/PanelLayout.h"
#include "tests/x11/OffScreenPanel.h"
#include "tests/x11/X11EditorSession.h"

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{

constexpr int kReadableWaitMs = 1000;
constexpr int kScreenChecks = 50;
constexpr auto kScreenPause = std::chrono::milliseconds(10);

bool Readable(int descriptor)
{
  pollfd watched{descriptor, POLLIN, 0};
  return poll(&watched, 1, kReadableWaitMs) == 1 && (watched.revents & POLLIN);
}

// The server draws what the editor sent in its own time; a tenth of a
// second is plenty.
bool ShowsSoon(const X11Host& host, Window editor, const std::vector<uint32_t>& expected)
{
  for (int i = 0; i < kScreenChecks; ++i)
  {
    if (host.Capture(editor, 0, 0, kPanelWidth, kPanelHeight) == expected) return true;
    std::this_thread::sleep_for(kScreenPause);
  }
  return false;
}

} // namespace

TEST(X11RunLoop, TheConnectionSignalsEventsThePumpTakesAndTheTicksRedraw)
{
  X11Host host;
  ASSERT_TRUE(host.Usable()) << "no X display";
  velmarra plug(nullptr);
  IEditorLink& editor = *plug.Editor();
  EXPECT_EQ(editor.EventFileDescriptor(), -1);
  ASSERT_NE(editor.OpenEditorWindow(reinterpret_cast<void*>(uintptr_t(host.Frame()))), nullptr);
  const int descriptor = editor.EventFileDescriptor();
  ASSERT_GE(descriptor, 0);
  const Window window = host.OnlyChild(host.Frame());
  ASSERT_NE(window, 0u);
  // Takes what the open's round trips have read already (the exposure of the
  // mapping), so that what comes next makes the descriptor readable.
  editor.Tick();

  // A window of the host's over the panel and gone again.
  Display* display = host.Connection();
  const Window cover = XCreateSimpleWindow(display, host.Frame(), 100, 40, 300, 120, 0, 0,
                                           WhitePixel(display, DefaultScreen(display)));
  XMapRaised(display, cover);
  XSync(display, False);
  XDestroyWindow(display, cover);
  XSync(display, False);
  EXPECT_TRUE(Readable(descriptor));
  editor.PumpEvents();
  EXPECT_TRUE(ShowsSoon(host, window, OffScreenPanel()));

  // A change from the host, drawn by the timer's ticks alone.
  const std::vector<Setting> settings = {{kGain.param, 0.2f}, {kHpf.param, 0.6f}};
  for (const Setting& s : settings) plug.Effect()->setParameter(plug.Effect(), s.first, s.second);
  for (int tick = 0; tick < 3; ++tick) editor.Tick();
  EXPECT_TRUE(ShowsSoon(host, window, OffScreenPanel(settings)));

  editor.CloseEditorWindow();
  EXPECT_EQ(editor.EventFileDescriptor(), -1);
  EXPECT_EQ(host.OnlyChild(host.Frame()), 0u);
}

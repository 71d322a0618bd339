// The editor's life on X11 through the real orvel-eq.so: many open and close
// cycles leave no window, connection or memory behind; a close while another
// thread idles waits for it; an idle call with nothing to draw sends nothing
// to the server; without a display the effect says it has no editor and
// every editor opcode agrees.
#include "tests/x11/X11EditorSession.h"
#include "tests/support/PanelLayout.h"
#include "tests/x11/ChildProcess.h"
#include "tests/x11/ProcessResources.h"
#include "tests/x11/RequestRecorder.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace
{

constexpr int kCycles = 200;
constexpr int kRaces = 200;
// malloc keeps what it has grown to in its arenas, so a few blocks may come
// and go without a leak; a leak of 100 bytes a cycle would not pass this.
constexpr long long kHeapTolerance = 16 * 1024;

} // namespace

TEST(X11Lifecycle, TwoHundredOpenAndCloseCyclesLeaveNothingBehind)
{
  X11Host host;
  ASSERT_TRUE(host.Usable()) << "no X display";
  X11EditorSession session(host);
  ASSERT_TRUE(session.Loaded()) << session.Error();
  // Paint, take events, and leave a list or a text field open for the close.
  const auto cycle = [&](int i)
  {
    ASSERT_NE(session.Open(), 0u);
    session.IdleFor(2);
    const ControlArea& control = i % 2 ? kGain : kMid2Freq;
    session.Click(Button3, control.CentreX() + i % 3, control.CentreY());
    session.IdleFor(4);
    session.Close();
  };
  // The first cycles make what Xlib keeps once made.
  for (int i = 0; i < 5; ++i) cycle(i);
  const int windows = host.WindowCount();
  const int files = OpenFileCount();
  const long long heap = HeapInUse();
  for (int i = 0; i < kCycles; ++i) cycle(i);

  std::printf("windows %d -> %d, open files %d -> %d, heap in use %lld -> %lld\n", windows,
              host.WindowCount(), files, OpenFileCount(), heap, HeapInUse());
  EXPECT_EQ(host.WindowCount(), windows);
  EXPECT_EQ(OpenFileCount(), files);
  EXPECT_LE(HeapInUse() - heap, kHeapTolerance);
  EXPECT_EQ(host.OnlyChild(host.Frame()), 0u);
}

TEST(X11Lifecycle, ACloseWhileAnotherThreadIdlesWaitsForTheIdleCall)
{
  // A host whose idle calls come from a thread of their own, with the
  // editor closed (and opened again) on another: each close lands at some
  // point of an idle call that has a change to draw. In a child process: a
  // host that this ends must fail the test, not end the test program.
  const std::string outcome = OutcomeInChild(
      []
      {
        X11Host host;
        if (!host.Usable()) return 1;
        X11EditorSession session(host);
        if (!session.Loaded()) return 2;
        std::atomic<bool> idling{true};
        std::thread idler(
            [&]
            {
              while (idling) session.Plug().Dispatch(effEditIdle);
            });
        int failures = 0;
        for (int i = 0; i < kRaces; ++i)
        {
          failures += session.Open() == 0;
          session.Plug().SetParameter(kGain.param, i % 2 ? 0.2f : 0.8f);
          std::this_thread::sleep_for(std::chrono::microseconds(250 * (i % 5)));
          session.Close();
        }
        idling = false;
        idler.join();
        return failures == 0 ? 0 : 3;
      });
  EXPECT_EQ(outcome, "exited with 0");
}

TEST(X11Lifecycle, IdleWithNothingToDrawSendsNothingToTheServer)
{
  X11Host host;
  ASSERT_TRUE(host.Usable()) << "no X display";
  X11EditorSession session(host);
  ASSERT_TRUE(session.Loaded()) << session.Error();
  ASSERT_NE(session.Open(), 0u);
  session.Settle();
  RequestRecorder recorder(session.Editor());
  ASSERT_TRUE(recorder.Recording());
  recorder.Take(20);

  // Ten ticks' worth of idle calls with nothing dirty.
  session.IdleFor(10 * X11EditorSession::kTickMs);
  EXPECT_EQ(recorder.Take(50), 0);
  // The recorder does see the editor: a change from the host is drawn.
  session.Plug().SetParameter(kGain.param, 0.2f);
  session.IdleFor(2 * X11EditorSession::kTickMs);
  EXPECT_GT(recorder.Take(50), 0);
  session.IdleFor(10 * X11EditorSession::kTickMs);
  recorder.Take(50);
  session.IdleFor(10 * X11EditorSession::kTickMs);
  EXPECT_EQ(recorder.Take(50), 0);
}

TEST(X11Lifecycle, AHostWindowDestroyedUnderTheOpenEditorIsNoError)
{
  // The editor's window goes with the host's; drawing into it and closing
  // it afterwards give errors on the editor's own connection, which must not
  // reach Xlib's default handler (it would end the process).
  std::string error;
  const std::unique_ptr<VstPlugin> plug = VstPlugin::Load(X11EditorSession::kModulePath, error);
  ASSERT_TRUE(plug) << error;
  plug->Open();
  for (int round = 0; round < 2; ++round)
  {
    X11Host host;
    ASSERT_TRUE(host.Usable()) << "no X display";
    const auto parent = reinterpret_cast<void*>(static_cast<uintptr_t>(host.Frame()));
    ASSERT_EQ(plug->Dispatch(effEditOpen, 0, 0, parent), 1);
    host.DestroyFrame();
    plug->SetParameter(kGain.param, round ? 0.2f : 0.8f);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < end) plug->Dispatch(effEditIdle);
    EXPECT_EQ(plug->Dispatch(effEditClose), 1);
  }
}

TEST(X11Lifecycle, WithoutADisplayThereIsNoEditorToOpen)
{
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  const int files = OpenFileCount();
  {
    std::string error;
    const std::unique_ptr<VstPlugin> plug = VstPlugin::Load(X11EditorSession::kModulePath, error);
    ASSERT_TRUE(plug) << error;
    plug->Open();
    EXPECT_FALSE(plug->HasFlag(effFlagsHasEditor));
    ERect* rect = nullptr;
    EXPECT_EQ(plug->Dispatch(effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, nullptr);
    // Any window id: there is no server to ask about it.
    EXPECT_EQ(plug->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(0x400001))), 0);
    EXPECT_EQ(plug->Dispatch(effEditIdle), 0);
    EXPECT_EQ(plug->Dispatch(effEditClose), 0);
  }
  EXPECT_EQ(OpenFileCount(), files);
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

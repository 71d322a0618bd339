// The editor keeps no X state of the process's: the host's own Xlib error
// handler stays its own with editors of two copies of the module opened and
// closed, and neither a host window destroyed before the editor, a parent
// that is no window, nor a server that goes away ends a host that left
// Xlib's default handlers in place (they end the process). Each case runs as
// a host process of its own, a child of the test program.
#include "tests/x11/ChildProcess.h"
#include "tests/x11/OffScreenPanel.h"
#include "tests/x11/PrivateServer.h"
#include "tests/x11/X11EditorSession.h"
#include "tests/support/PanelLayout.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kEditors = 100;

int hostErrors = 0;

int CountHostError(Display*, XErrorEvent*)
{
  ++hostErrors;
  return 0;
}

void* AsParent(Window window)
{
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
}

// A failed step of a child's run, told on its stderr; the step's number is
// the child's exit code.
int Failed(int step, const std::string& what)
{
  std::fprintf(stderr, "step %d: %s\n", step, what.c_str());
  return step;
}

// The id of a window the host made and destroyed: it names no window now.
Window NoLongerAWindow(const X11Host& host)
{
  const Window gone = host.NewFrame();
  XDestroyWindow(host.Connection(), gone);
  XSync(host.Connection(), False);
  return gone;
}

// A second module built on the same framework: a copy of the module under a
// name of its own, which the loader takes for another library.
std::string CopyOfModule(const char* name)
{
  const std::string path = std::string("./x11-isolation-") + name + ".so";
  std::filesystem::copy_file(X11EditorSession::kModulePath, path,
                             std::filesystem::copy_options::overwrite_existing);
  return path;
}

} // namespace

TEST(X11Isolation, TwoModulesOpenedAndClosedLeaveTheHostsErrorHandlerItsOwn)
{
  // Opened A then B, closed A then B, A unloaded: the host's next error of
  // its own reaches its own handler.
  const std::string paths[] = {CopyOfModule("a"), CopyOfModule("b")};
  const std::string outcome = OutcomeInChild(
      [&]
      {
        X11Host host;
        if (!host.Usable()) return Failed(1, "no X display");
        XSetErrorHandler(&CountHostError);
        std::string error;
        std::unique_ptr<VstPlugin> a = VstPlugin::Load(paths[0], error);
        std::unique_ptr<VstPlugin> b = VstPlugin::Load(paths[1], error);
        if (!a || !b) return Failed(2, error);
        a->Open();
        b->Open();
        if (a->Dispatch(effEditOpen, 0, 0, AsParent(host.Frame())) != 1 ||
            b->Dispatch(effEditOpen, 0, 0, AsParent(host.NewFrame())) != 1)
          return Failed(3, "an editor did not open");
        a->Dispatch(effEditIdle);
        b->Dispatch(effEditIdle);
        a->Dispatch(effEditClose);
        b->Dispatch(effEditClose);
        a.reset();
        // A request for a window that is not there.
        XMapWindow(host.Connection(), NoLongerAWindow(host));
        XSync(host.Connection(), False);
        if (hostErrors != 1) return Failed(4, "the host's handler did not hear its error");
        if (XSetErrorHandler(&CountHostError) != &CountHostError)
          return Failed(5, "the host's handler was replaced");
        return 0;
      });
  EXPECT_EQ(outcome, "exited with 0");
  for (const std::string& path : paths) std::filesystem::remove(path);
}

TEST(X11Isolation, AHostThatPutsXlibsHandlerBackSurvivesItsWindowGoingFirst)
{
  // The usual Xlib pattern: a handler of the host's own around a call, then
  // the one before it back, here Xlib's default. The host window then goes
  // before the editor: drawing into the editor's window, and closing it,
  // fail on the server.
  const std::string outcome = OutcomeInChild(
      []
      {
        X11Host host;
        if (!host.Usable()) return Failed(1, "no X display");
        X11EditorSession session(host);
        if (!session.Loaded()) return Failed(2, session.Error());
        const XErrorHandler before = XSetErrorHandler(&CountHostError);
        const Window editor = session.Open();
        XSetErrorHandler(before);
        if (!editor) return Failed(3, "the editor did not open");
        host.DestroyFrame();
        session.Plug().SetParameter(kGain.param, 0.2f);
        session.IdleFor(3 * X11EditorSession::kTickMs);
        if (session.Plug().Dispatch(effEditClose) != 1) return Failed(4, "the close failed");
        XSync(host.Connection(), False);
        return 0;
      });
  EXPECT_EQ(outcome, "exited with 0");
}

TEST(X11Isolation, AHundredEditorsShowThePanelAndAParentThatIsNoWindowIsRefused)
{
  // Each editor is checked when it opens, while its frame is on top, with
  // no idle call in between. Xlib's default handlers stay in place.
  const std::vector<uint32_t> panel = OffScreenPanel();
  const std::string outcome = OutcomeInChild(
      [&]
      {
        X11Host host;
        if (!host.Usable()) return Failed(1, "no X display");
        std::string error;
        const std::shared_ptr<VstModule> module =
            VstModule::Load(X11EditorSession::kModulePath, error);
        if (!module) return Failed(2, error);
        std::vector<std::unique_ptr<VstPlugin>> plugs;
        for (int i = 0; i < kEditors; ++i)
        {
          plugs.push_back(VstPlugin::Create(module, error));
          if (!plugs.back()) return Failed(2, error);
          plugs.back()->Open();
          const Window frame = i == 0 ? host.Frame() : host.NewFrame();
          if (plugs.back()->Dispatch(effEditOpen, 0, 0, AsParent(frame)) != 1)
            return Failed(3, "editor " + std::to_string(i) + " did not open");
          if (host.Capture(host.OnlyChild(frame), 0, 0, kPanelWidth, kPanelHeight) != panel)
            return Failed(4, "editor " + std::to_string(i) + " does not show the panel");
        }
        std::unique_ptr<VstPlugin> refused = VstPlugin::Create(module, error);
        if (!refused) return Failed(2, error);
        refused->Open();
        const int windows = host.WindowCount();
        if (refused->Dispatch(effEditOpen, 0, 0, AsParent(NoLongerAWindow(host))) != 0)
          return Failed(5, "an editor opened in a window that is not there");
        refused->Dispatch(effEditIdle);
        if (host.WindowCount() != windows) return Failed(6, "the refused editor left a window");
        for (const std::unique_ptr<VstPlugin>& plug : plugs)
        {
          plug->Dispatch(effEditIdle);
          if (plug->Dispatch(effEditClose) != 1) return Failed(7, "a close failed");
        }
        if (host.OnlyChild(host.Frame()) != 0) return Failed(8, "a window was left behind");
        return 0;
      });
  EXPECT_EQ(outcome, "exited with 0");
}

TEST(X11Isolation, TheServerGoingAwayClosesTheEditorAndTheHostLives)
{
  // On a server of the child's own, killed under the open editor; the idle
  // calls after it, with something to draw, and the close must return.
  const std::string outcome = OutcomeInChild(
      []
      {
        PrivateServer server;
        if (!server.Running()) return Failed(1, "no X server of its own");
        setenv("DISPLAY", server.Name().c_str(), 1);
        // Kept to the end: destroying it would use its connection, and
        // Xlib's default handler would end the process then.
        auto* host = new X11Host;
        if (!host->Usable()) return Failed(1, "no connection to the server");
        X11EditorSession session(*host);
        if (!session.Loaded()) return Failed(2, session.Error());
        if (!session.Open()) return Failed(3, "the editor did not open");
        session.Settle();
        server.Kill();
        session.Plug().SetParameter(kGain.param, 0.2f);
        session.IdleFor(3 * X11EditorSession::kTickMs);
        if (session.Plug().Dispatch(effEditClose) != 1) return Failed(4, "the close failed");
        // And the editor can be asked again: there is no server to show it.
        if (session.Plug().Dispatch(effEditOpen, 0, 0, AsParent(host->Frame())) != 0)
          return Failed(5, "an editor opened without a server");
        return 0;
      });
  EXPECT_EQ(outcome, "exited with 0");
}

// The module's whole life with its editor opened once in each: the editor
// window inside a top-level window of the test's own, a redraw tick, then
// closed, before the effect closes and the DLL is freed.
#include "tests/support/win32/EditorSession.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"
#include "tests/lifecycle/ModuleCycle.h"
#include "host/VstPlugin.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

std::string OpenEditorForOneTick(VstPlugin& plug)
{
  const HWND host = HostFrame(0);
  const HWND editor = OpenEditor(plug, host);
  if (!editor) return "effEditOpen made no editor window inside the host's window";
  const int ticks = RunTicks(editor, 1);
  plug.Dispatch(effEditClose);
  RunPending();
  if (ticks != 1) return "the editor window got no redraw tick";
  if (FindWindowExA(host, nullptr, EditorSession::kEditorClass, nullptr))
    return "the editor window outlived effEditClose";
  // A class left registered would outlive the DLL whose procedure it names.
  WNDCLASSA registered;
  if (GetClassInfoA(EditorModule(), EditorSession::kEditorClass, &registered))
    return "the editor's window class outlived its last window";
  return {};
}

} // namespace

// Each cycle waits for a 33 ms redraw tick on top of the 35 ms a load costs
// under Wine, so the default run is short; ORVEL_LIFECYCLE_CYCLES=1000 runs
// the thousand.
TEST(EditorLifecycle, LoadingTheModuleAndOpeningItsEditorAgainAndAgainLeavesNothingBehind)
{
  ModuleCycle cycle(ORVEL_MODULE_PATH, &OpenEditorForOneTick);
  ModuleCycle::ExpectSteady(cycle.RunMany(LifecycleCycles(30)));
}

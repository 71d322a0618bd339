// The editor's paint pass on X11, side by side in one run: the whole
// 664 × 215 panel rendered into the back buffer alone, and rendered and put
// into a mapped window on the display (through shared memory where the
// server has it) until the server has drawn it; and an idle call that finds
// nothing to do.
//
//   orvel_bench_x11_editor [--smoke] [benchmark options]
//
// Needs an X display (DISPLAY). --smoke runs each case briefly.
#include "editor/x11/IGraphicsX11.h"
#include "plug/velmarra.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{

const IRect kPanel{0, 0, 664, 215};

// A top-level window of the host's, mapped, on a connection of its own.
class HostFrame
{
public:
  // A busy server refuses new connections for a moment now and then.
  static Display* Connect()
  {
    for (int attempt = 0; attempt < 10; ++attempt)
    {
      if (Display* connection = XOpenDisplay(nullptr)) return connection;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
  }

  HostFrame() : display(Connect())
  {
    if (!display) return;
    frame = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 700, 240, 0, 0, 0);
    XSelectInput(display, frame, StructureNotifyMask);
    XMapWindow(display, frame);
    XEvent event;
    do XWindowEvent(display, frame, StructureNotifyMask, &event);
    while (event.type != MapNotify);
  }
  ~HostFrame()
  {
    if (display) XCloseDisplay(display);
  }
  void* Parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(frame)); }
  bool Usable() const { return frame != 0; }

private:
  Display* display;
  Window frame = 0;
};

IGraphicsX11& EditorOf(velmarra& plug)
{
  return *dynamic_cast<IGraphicsX11*>(plug.Editor());
}

// Opens the editor in the host's frame; false marks the case as not run.
bool OpenInFrame(const HostFrame& host, IGraphicsX11& editor, benchmark::State& state)
{
  if (host.Usable() && editor.OpenEditorWindow(host.Parent())) return true;
  state.SkipWithError("no editor window on the display");
  return false;
}

void BM_PanelIntoBackBuffer(benchmark::State& state)
{
  velmarra plug(nullptr);
  IGraphicsX11& editor = EditorOf(plug);
  editor.DecodeLoadedBitmaps();
  for (auto _ : state) editor.PaintArea(kPanel);
}

void BM_PanelToWindow(benchmark::State& state)
{
  HostFrame host;
  velmarra plug(nullptr);
  IGraphicsX11& editor = EditorOf(plug);
  if (!OpenInFrame(host, editor, state)) return;
  for (auto _ : state)
  {
    editor.PaintArea(kPanel);
    // Drawn on the server's side too.
    editor.EditorWindow().Sync();
  }
  state.SetLabel(editor.EditorWindow().UsesSharedMemory() ? "MIT-SHM" : "XPutImage");
  editor.CloseEditorWindow();
}

void BM_IdleWithNothingDirty(benchmark::State& state)
{
  HostFrame host;
  velmarra plug(nullptr);
  IGraphicsX11& editor = EditorOf(plug);
  if (!OpenInFrame(host, editor, state)) return;
  // The exposure at the mapping, and the stepped knobs' second frame.
  for (int i = 0; i < 3; ++i) editor.Tick();
  editor.PumpEvents();
  for (auto _ : state) editor.Idle();
  editor.CloseEditorWindow();
}

BENCHMARK(BM_PanelIntoBackBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelToWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleWithNothingDirty)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
  std::vector<char*> args(argv, argv + argc);
  static char smokeTime[] = "--benchmark_min_time=0.01";
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--smoke") == 0) args[size_t(i)] = smokeTime;
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#pragma once

#include "editor/IGraphicsHeadless.h"
#include "editor/x11/DoubleClickRule.h"
#include "editor/x11/X11ValueEntry.h"
#include "editor/x11/X11Window.h"

#include <chrono>

// The editor on X11: a child window of the host's window on a connection of
// its own, which shows the back buffer. The host's idle calls, on its GUI
// thread, take the window's events (turned into the core's routing as the
// Windows editor turns its messages) and count the redraw ticks a Windows
// timer would give. A right press on a control opens the value entry over it.
// Its bitmaps come from the module as the off-screen editor's do.
class IGraphicsX11 : public IGraphicsHeadless
{
public:
  IGraphicsX11(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond,
               void* module);
  ~IGraphicsX11() override;

  bool PresentToWindow(const IRect& area) override;
  // The core's resize; then the back buffer and an open window follow.
  void ResizeEditor(int newWidth, int newHeight) override;
  bool HasWindow() override;
  void PromptForValue(IControl* control, IParameter* param) override;
  // The parent is the host's window id. A second open recreates the window
  // under the new parent.
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  void* WindowHandle() override;
  // Whether the process names a display to connect to; decided when the
  // editor is made, so the effect record and every editor opcode agree.
  bool HasWindowLayer() const override { return displayNamed; }
  void Idle() override;
  // The window's connection while it is open, for a host's run loop.
  int EventFileDescriptor() const override;
  // Events and the redraw tick are both taken by Idle.
  void PumpEvents() override { Idle(); }
  void Tick() override { Idle(); }

  // The window and its connection, for measuring what reaches the server.
  const X11Window& EditorWindow() const { return window; }

private:
  void HandleEvent(const XEvent& event, IRect& exposed);
  void Press(const XButtonEvent& press);
  void Release(const XButtonEvent& release);
  void Motion(const XMotionEvent& motion);
  void Key(const XKeyEvent& key);
  void TimerTick();

  bool displayNamed;
  X11Window window;
  X11ValueEntry entry;
  DoubleClickRule clicks;
  std::chrono::steady_clock::duration tickPeriod;
  std::chrono::steady_clock::time_point lastTick;
  // Set from a routed press to its release, as Windows holds the capture.
  bool captured = false;
  // A press that only closed the value entry; its release goes nowhere.
  bool swallowRelease = false;
};

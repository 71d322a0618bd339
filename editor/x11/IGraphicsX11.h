#pragma once

#include "editor/IGraphicsLice.h"
#include "editor/x11/DoubleClickRule.h"
#include "editor/x11/X11ValueEntry.h"
#include "editor/x11/X11Window.h"

#include <xcb/xcb.h>

#include <chrono>

// The editor on X11: a child window of the host's window on a connection of
// its own, which shows the back buffer. The panel is painted when the window
// opens and wherever the server exposes it. The window's events are taken,
// on the host's GUI thread, when the host drives the editor (its idle call,
// or a run loop that watches the connection and a timer for the redraw
// ticks), and are turned into the core's routing as the Windows editor turns
// its messages. Each of these, like opening and closing, holds the
// plug-in's lock, so a close on one thread waits for an idle call on
// another. Unless a scale was given, the panel is drawn at the scale of the
// screen's Xft.dpi. A connection that breaks (the server went away) closes the
// window quietly. A right press on a control opens the value entry over it.
class IGraphicsX11 : public IGraphicsLice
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
  // The events, then a redraw tick once its period has passed since the
  // last one.
  void Idle() override;
  int EventFileDescriptor() const override;
  void PumpEvents() override;
  void Tick() override;

  // The window and its connection, for measuring what reaches the server.
  X11Window& EditorWindow() { return window; }

protected:
  // The back buffer and an open window take the new size.
  void ApplyContentScale(int oldWidth, int oldHeight) override;

private:
  void CloseWindow();
  // From the socket, or only those that waiting for a reply has read.
  void TakeEvents(bool fromSocket);
  void HandleEvent(const xcb_generic_event_t& event, IRect& exposed);
  void Press(const xcb_button_press_event_t& press);
  void Release(const xcb_button_release_event_t& release);
  void Motion(const xcb_motion_notify_event_t& motion);
  void Key(const xcb_key_press_event_t& key);
  void TimerTick();
  // Sends what the call drew and takes the events that came with replies;
  // or closes the window if the server has gone.
  void Finish();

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

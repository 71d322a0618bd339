#pragma once

// What the plug-in needs of its editor. The editor implements it, so the
// plug-in does not depend on the editor's library.
class IEditorLink
{
public:
  virtual ~IEditorLink() = default;

  // Hands the value to every control bound to the parameter; a plain value
  // is normalised by the editor itself.
  virtual void PushParamToControls(int paramIndex, double value, bool isNormalized) = 0;
  virtual void CreateBackBuffer() = 0;
  // The editor's size in the pixels of its window.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The scale a format asks the panel to be drawn at (1 for its own size;
  // 1.5 and 2 for screens of 144 and 192 dots per inch), before the window
  // opens or while it is open. True when the editor took it: Width() and
  // Height() then report the panel's size at that scale. An editor that
  // draws at one scale only takes that one.
  virtual bool SetContentScale(double scale) { return scale == 1.0; }
  // The editor's window as a child of the host's; none when it failed.
  virtual void* OpenEditorWindow(void* parentWindow) = 0;
  virtual void CloseEditorWindow() = 0;
  // False for an editor that draws off-screen only and can open no window.
  virtual bool HasWindowLayer() const { return true; }
  // The host's idle call, on the thread that opened the window: a window
  // layer with no timer of its own takes its events and counts its redraw
  // ticks here.
  virtual void Idle() {}
  // The window-system connection that a host's run loop watches while the window is open; -1 when
  // there is none.
  virtual int EventFileDescriptor() const { return -1; }
  // Takes every pending window-system event; a host's run loop calls it when the descriptor is
  // readable.
  virtual void PumpEvents() {}
  // One redraw tick (33 ms apart), driven by a host's timer.
  virtual void Tick() {}
};

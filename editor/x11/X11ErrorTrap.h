#pragma once

#include <X11/Xlib.h>

// Xlib hands every protocol error of the process to one handler, and its
// default handler ends the process. While an editor holds a connection of its
// own, the errors on that connection are caught and remembered here (a host
// window that went away, a server without shared memory); errors on any
// other connection go on to the handler that was in place before.
class X11ErrorTrap
{
public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits for the server to have handled every request so far; true when one
  // of them failed since the last call.
  bool SyncFailed();

private:
  static int Handle(Display* display, XErrorEvent* error);

  Display* display;
  int slot = -1;
};

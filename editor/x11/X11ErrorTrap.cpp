#include "editor/x11/X11ErrorTrap.h"

#include <atomic>

namespace
{

// One slot per open editor connection. The handler may run on a host thread
// that uses a connection of its own, so the slots are read without a lock.
constexpr int kSlots = 64;

struct TrapSlot
{
  std::atomic<Display*> display{nullptr};
  std::atomic<bool> failed{false};
};

TrapSlot slots[kSlots];
std::atomic<XErrorHandler> previousHandler{nullptr};
// Connections trapped now; the handler is in place while there is one. Only
// the host's GUI thread opens and closes editors.
int trapped = 0;

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* trappedDisplay) : display(trappedDisplay)
{
  for (int i = 0; i < kSlots && slot < 0; ++i)
  {
    Display* none = nullptr;
    if (slots[i].display.compare_exchange_strong(none, display)) slot = i;
  }
  if (slot < 0) return;
  slots[slot].failed = false;
  if (trapped++ == 0) previousHandler = XSetErrorHandler(&X11ErrorTrap::Handle);
}

X11ErrorTrap::~X11ErrorTrap()
{
  if (slot < 0) return;
  slots[slot].display = nullptr;
  if (--trapped > 0) return;
  // Someone who replaced the handler since keeps theirs.
  const XErrorHandler current = XSetErrorHandler(previousHandler);
  if (current != &X11ErrorTrap::Handle) XSetErrorHandler(current);
}

bool X11ErrorTrap::SyncFailed()
{
  XSync(display, False);
  return slot >= 0 && slots[slot].failed.exchange(false);
}

int X11ErrorTrap::Handle(Display* errorDisplay, XErrorEvent* error)
{
  for (TrapSlot& s : slots)
    if (s.display == errorDisplay)
    {
      s.failed = true;
      return 0;
    }
  const XErrorHandler previous = previousHandler;
  return previous ? previous(errorDisplay, error) : 0;
}

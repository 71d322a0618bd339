#include "host/Vst3RunLoop.h"

#include <algorithm>
#include <poll.h>

using namespace vst3;

tresult Vst3RunLoop::registerEventHandler(IEventHandler* handler, FileDescriptor fd)
{
  if (!handler || fd < 0) return kInvalidArgument;
  handler->addRef();
  handlers.push_back({handler, fd});
  return kResultOk;
}

tresult Vst3RunLoop::unregisterEventHandler(IEventHandler* handler)
{
  auto found = std::find_if(handlers.begin(), handlers.end(),
                            [&](const Handler& h) { return h.handler == handler; });
  if (found == handlers.end()) return kInvalidArgument;
  found->handler->release();
  handlers.erase(found);
  return kResultOk;
}

tresult Vst3RunLoop::registerTimer(ITimerHandler* handler, TimerInterval milliseconds)
{
  if (!handler) return kInvalidArgument;
  handler->addRef();
  const std::chrono::milliseconds period(milliseconds);
  timers.push_back({handler, period, std::chrono::steady_clock::now() + period});
  return kResultOk;
}

tresult Vst3RunLoop::unregisterTimer(ITimerHandler* handler)
{
  auto found = std::find_if(timers.begin(), timers.end(),
                            [&](const Timer& t) { return t.handler == handler; });
  if (found == timers.end()) return kInvalidArgument;
  found->handler->release();
  timers.erase(found);
  return kResultOk;
}

// Handlers may unregister themselves or others from their callbacks: each
// round works on a copy and checks it is still registered.
void Vst3RunLoop::RunFor(std::chrono::milliseconds duration)
{
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end)
  {
    std::vector<pollfd> fds;
    for (const Handler& h : handlers) fds.push_back({h.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), 5);
    const std::vector<Handler> watched = handlers;
    for (size_t i = 0; i < fds.size(); ++i)
    {
      if (!(fds[i].revents & POLLIN)) continue;
      const bool still =
          std::any_of(handlers.begin(), handlers.end(),
                      [&](const Handler& h) { return h.handler == watched[i].handler; });
      if (still) watched[i].handler->onFDIsSet(watched[i].fd);
    }
    FireDueTimers();
  }
}

void Vst3RunLoop::FireDueTimers()
{
  const auto now = std::chrono::steady_clock::now();
  const std::vector<Timer> due = timers;
  for (const Timer& t : due)
  {
    if (t.due > now) continue;
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const Timer& x) { return x.handler == t.handler; });
    if (found == timers.end()) continue;
    found->due = now + found->period;
    t.handler->onTimer();
  }
}

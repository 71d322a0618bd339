// The Linux run loop a host gives its editors: descriptors watched for
// input and timers, all called back on the thread that runs the loop.
#pragma once

#include "host/Vst3HostReference.h"

#include <chrono>
#include <vector>

class Vst3RunLoop final : public vst3::IRunLoop, public Vst3HostReference
{
public:
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override
  {
    return AnswerHostQuery<vst3::IRunLoop>(this, iid, obj);
  }
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  vst3::tresult registerEventHandler(vst3::IEventHandler* handler,
                                     vst3::FileDescriptor fd) override;
  vst3::tresult unregisterEventHandler(vst3::IEventHandler* handler) override;
  vst3::tresult registerTimer(vst3::ITimerHandler* handler,
                              vst3::TimerInterval milliseconds) override;
  vst3::tresult unregisterTimer(vst3::ITimerHandler* handler) override;

  // Runs the loop for this long: readable descriptors' handlers and due
  // timers are called.
  void RunFor(std::chrono::milliseconds duration);
  int EventHandlerCount() const { return static_cast<int>(handlers.size()); }
  int TimerCount() const { return static_cast<int>(timers.size()); }

private:
  struct Handler
  {
    vst3::IEventHandler* handler;
    vst3::FileDescriptor fd;
  };
  struct Timer
  {
    vst3::ITimerHandler* handler;
    std::chrono::milliseconds period;
    std::chrono::steady_clock::time_point due;
  };
  void FireDueTimers();

  std::vector<Handler> handlers;
  std::vector<Timer> timers;
};

// The host's frame around an editor view; on Linux it answers the host's
// run loop too, as the SDK's editor host does.
#pragma once

#include "host/Vst3HostReference.h"

class Vst3PlugFrame final : public vst3::IPlugFrame, public Vst3HostReference
{
public:
  explicit Vst3PlugFrame(vst3::IRunLoop* loop) : runLoop(loop) {}

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  // The editor is of a fixed size: a request to resize is refused.
  vst3::tresult resizeView(vst3::IPlugView*, vst3::ViewRect*) override
  {
    return vst3::kResultFalse;
  }

private:
  vst3::IRunLoop* runLoop;
};

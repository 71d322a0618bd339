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

  // Takes the size the view asks for and tells the view, as a host whose
  // window follows does; a test fits its window to the last one.
  vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;
  int ResizeCount() const { return resizeCount; }
  const vst3::ViewRect& LastSize() const { return lastSize; }

private:
  vst3::IRunLoop* runLoop;
  int resizeCount = 0;
  vst3::ViewRect lastSize{};
};

#pragma once

#include "vst3/Vst3Interface.h"
#include "vst3/Vst3RefCount.h"

// The module's one factory: the processor class and its edit controller.
class Vst3Factory final : public vst3::IPluginFactory3, public Vst3RefCount<Vst3Factory>
{
public:
  // FUnknown
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  // IPluginFactory
  vst3::tresult getFactoryInfo(vst3::PFactoryInfo* info) override;
  vst3::int32 countClasses() override;
  vst3::tresult getClassInfo(vst3::int32 index, vst3::PClassInfo* info) override;
  vst3::tresult createInstance(vst3::FIDString cid, vst3::FIDString iid, void** obj) override;
  // IPluginFactory2
  vst3::tresult getClassInfo2(vst3::int32 index, vst3::PClassInfo2* info) override;
  // IPluginFactory3
  vst3::tresult getClassInfoUnicode(vst3::int32 index, vst3::PClassInfoW* info) override;
  // Nothing of the host's context is needed: the view finds the run loop
  // through its frame.
  vst3::tresult setHostContext(vst3::FUnknown*) override { return vst3::kResultOk; }
};

// The context a host hands to initialize: its name. It makes no messages,
// which neither half of our plug-in sends.
#pragma once

#include "host/Vst3HostReference.h"

class Vst3HostApplication final : public vst3::IHostApplication, public Vst3HostReference
{
public:
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override
  {
    return AnswerHostQuery<vst3::IHostApplication>(this, iid, obj);
  }
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  vst3::tresult getName(vst3::String128 name) override;
  vst3::tresult createInstance(vst3::TUID, vst3::TUID, void** obj) override;
};

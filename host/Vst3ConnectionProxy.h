// What a host puts between the processor and the controller: each side is
// connected to a proxy that passes messages on to the other side, so that
// neither ever holds the other's object.
#pragma once

#include "host/Vst3HostReference.h"

class Vst3ConnectionProxy final : public vst3::IConnectionPoint, public Vst3HostReference
{
public:
  explicit Vst3ConnectionProxy(vst3::IConnectionPoint* destination) : target(destination) {}

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override
  {
    return AnswerHostQuery<vst3::IConnectionPoint>(this, iid, obj);
  }
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  vst3::tresult connect(vst3::IConnectionPoint*) override { return vst3::kResultOk; }
  vst3::tresult disconnect(vst3::IConnectionPoint*) override { return vst3::kResultOk; }
  vst3::tresult notify(vst3::IMessage* message) override
  {
    return target ? target->notify(message) : vst3::kResultFalse;
  }

private:
  vst3::IConnectionPoint* target;
};

// A block's parameter changes: one queue per parameter, in the order the
// host first touched them.
#pragma once

#include "host/Vst3HostReference.h"
#include "host/Vst3ParamQueue.h"

#include <memory>
#include <vector>

class Vst3ParameterChanges final : public vst3::IParameterChanges, public Vst3HostReference
{
public:
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override
  {
    return AnswerHostQuery<vst3::IParameterChanges>(this, iid, obj);
  }
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  vst3::int32 getParameterCount() override { return static_cast<vst3::int32>(queues.size()); }
  vst3::IParamValueQueue* getParameterData(vst3::int32 index) override;
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID* id, vst3::int32* index) override;

  // The host's side: a point for a parameter, in time order.
  void Add(vst3::ParamID id, int offset, double value);
  void Clear() { queues.clear(); }
  bool Empty() const { return queues.empty(); }

private:
  std::vector<std::unique_ptr<Vst3ParamQueue>> queues;
};

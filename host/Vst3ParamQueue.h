// One parameter's points within a block, as a host hands them over.
#pragma once

#include "host/Vst3HostReference.h"

#include <utility>
#include <vector>

class Vst3ParamQueue final : public vst3::IParamValueQueue, public Vst3HostReference
{
public:
  explicit Vst3ParamQueue(vst3::ParamID id) : paramId(id) {}

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override
  {
    return AnswerHostQuery<vst3::IParamValueQueue>(this, iid, obj);
  }
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  vst3::ParamID getParameterId() override { return paramId; }
  vst3::int32 getPointCount() override { return static_cast<vst3::int32>(points.size()); }
  vst3::tresult getPoint(vst3::int32 index, vst3::int32* sampleOffset,
                         vst3::ParamValue* value) override;
  vst3::tresult addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                         vst3::int32* index) override;

private:
  vst3::ParamID paramId;
  std::vector<std::pair<vst3::int32, vst3::ParamValue>> points;
};

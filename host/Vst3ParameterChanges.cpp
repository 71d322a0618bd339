#include "host/Vst3ParameterChanges.h"

using namespace vst3;

IParamValueQueue* Vst3ParameterChanges::getParameterData(int32 index)
{
  return index >= 0 && index < getParameterCount() ? queues[index].get() : nullptr;
}

IParamValueQueue* Vst3ParameterChanges::addParameterData(const ParamID* id, int32* index)
{
  if (!id) return nullptr;
  for (size_t i = 0; i < queues.size(); ++i)
    if (queues[i]->getParameterId() == *id)
    {
      if (index) *index = static_cast<int32>(i);
      return queues[i].get();
    }
  queues.push_back(std::make_unique<Vst3ParamQueue>(*id));
  if (index) *index = getParameterCount() - 1;
  return queues.back().get();
}

void Vst3ParameterChanges::Add(ParamID id, int offset, double value)
{
  int32 ignored = 0;
  addParameterData(&id, &ignored)->addPoint(offset, value, &ignored);
}

#include "host/Vst3ParamQueue.h"

using namespace vst3;

tresult Vst3ParamQueue::getPoint(int32 index, int32* sampleOffset, ParamValue* value)
{
  if (index < 0 || index >= getPointCount() || !sampleOffset || !value) return kInvalidArgument;
  *sampleOffset = points[index].first;
  *value = points[index].second;
  return kResultOk;
}

tresult Vst3ParamQueue::addPoint(int32 sampleOffset, ParamValue value, int32* index)
{
  points.emplace_back(sampleOffset, value);
  if (index) *index = getPointCount() - 1;
  return kResultOk;
}

#include "vst3/ParameterChangeList.h"

#include <algorithm>

namespace
{

bool LastPoint(vst3::IParamValueQueue& queue, vst3::int32& offset, double& value)
{
  const vst3::int32 last = queue.getPointCount() - 1;
  return last >= 0 && queue.getPoint(last, &offset, &value) == vst3::kResultOk;
}

} // namespace

ParameterChangeList::ParameterChangeList() : changes(kCapacity), late(kMaxParameters) {}

void ParameterChangeList::Gather(vst3::IParameterChanges* hostChanges, int frames, int paramCount,
                                 vst3::ParamID programId)
{
  count = 0;
  lateCount = 0;
  programChanged = false;
  if (!hostChanges) return;
  paramCount = std::min(paramCount, kMaxParameters);
  const vst3::int32 queues = hostChanges->getParameterCount();
  for (vst3::int32 q = 0; q < queues; ++q)
  {
    vst3::IParamValueQueue* queue = hostChanges->getParameterData(q);
    if (!queue) continue;
    const vst3::ParamID id = queue->getParameterId();
    vst3::int32 offset = 0;
    if (id < static_cast<vst3::ParamID>(paramCount))
      AddQueue(*queue, static_cast<int>(id), frames);
    else if (id == programId && LastPoint(*queue, offset, programValue))
      programChanged = true;
  }
}

void ParameterChangeList::AddQueue(vst3::IParamValueQueue& queue, int paramIndex, int frames)
{
  const int points = queue.getPointCount();
  if (points <= 0) return;
  const int taken = std::min({points, kPointsPerQueue, kCapacity - count});
  if (taken == 0) return AddLate(queue, paramIndex);
  const int first = count;
  for (int p = 0; p < taken; ++p)
  {
    const int index = (p == taken - 1) ? points - 1 : p;
    vst3::int32 offset = 0;
    double value = 0.0;
    if (queue.getPoint(index, &offset, &value) != vst3::kResultOk) continue;
    changes[count++] = {std::clamp<int>(offset, 0, std::max(frames, 0)), paramIndex, value};
  }
  InsertInTimeOrder(first);
}

void ParameterChangeList::AddLate(vst3::IParamValueQueue& queue, int paramIndex)
{
  vst3::int32 offset = 0;
  double value = 0.0;
  if (!LastPoint(queue, offset, value)) return;
  for (int i = 0; i < lateCount; ++i)
    if (late[i].paramIndex == paramIndex) return void(late[i].normalizedValue = value);
  if (lateCount < kMaxParameters) late[lateCount++] = {0, paramIndex, value};
}

// Each queue is in time order; merging it into what came before keeps the
// order of equal offsets, so a parameter's own points stay in sequence.
void ParameterChangeList::InsertInTimeOrder(int first)
{
  for (int i = first; i < count; ++i)
  {
    const TimedChange moving = changes[i];
    int j = i;
    while (j > 0 && changes[j - 1].offset > moving.offset)
    {
      changes[j] = changes[j - 1];
      --j;
    }
    changes[j] = moving;
  }
}

#pragma once

#include "core/TimedChange.h"
#include "vst3/Vst3Interface.h"

#include <vector>

// A block's parameter changes from a host's queues, in time order, for the
// plug-in core to split the block at. The storage is made once, so that
// gathering allocates nothing on the audio thread.
//
// Capacity: each queue adds at most kPointsPerQueue points. A longer queue
// keeps its first points and its last one, so the value at the block's end
// is always the host's: the points between coalesce into that last one. A
// queue that finds the list full (more queues than a host sends, one per
// parameter) has its last value applied after the block.
class ParameterChangeList
{
public:
  static constexpr int kPointsPerQueue = 64;
  static constexpr int kMaxParameters = 16;
  static constexpr int kCapacity = kMaxParameters * kPointsPerQueue;

  ParameterChangeList();

  // Reads the host's queues of a block of frames (null for none). Ids below
  // paramCount are parameter indexes; programId's last value is kept apart.
  void Gather(vst3::IParameterChanges* changes, int frames, int paramCount,
              vst3::ParamID programId);

  const TimedChange* Changes() const { return changes.data(); }
  int Count() const { return count; }
  const TimedChange* Late() const { return late.data(); }
  int LateCount() const { return lateCount; }
  // The last value of the program queue, when the block had one.
  bool HasProgramChange() const { return programChanged; }
  double ProgramValue() const { return programValue; }

private:
  void AddQueue(vst3::IParamValueQueue& queue, int paramIndex, int frames);
  void AddLate(vst3::IParamValueQueue& queue, int paramIndex);
  void InsertInTimeOrder(int first);

  std::vector<TimedChange> changes;
  int count = 0;
  std::vector<TimedChange> late;
  int lateCount = 0;
  bool programChanged = false;
  double programValue = 0.0;
};

// What the test effect module answers through effVendorSpecific, shared by
// the module and the tests that drive it.
#pragma once

#include "vst/VstInterface.h"

// index: ask the host; ptr: a FakeHostQuery; result: the host's answer.
constexpr VstInt32 kFakeAskHost = 1;
// index: read a counter; value: one of FakeCounter.
constexpr VstInt32 kFakeReadCounter = 2;
// index: replace the effect record's flags with value.
constexpr VstInt32 kFakeSetFlags = 3;
// index: show Gain as 40 v^value - 20 instead of 40 v - 20, a curved mapping.
constexpr VstInt32 kFakeSetGainCurve = 4;

enum FakeCounter : VstIntPtr
{
  kFakeProcessCalls,
  kFakeLongestBlock,
  kFakeLastSamplePos, // of the last block, as the host reported it; -1 before
};

struct FakeHostQuery
{
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  void* ptr;
  float opt;
};

// Every process entry multiplies its two inputs by this.
constexpr float kFakeGain = 2.0f;
constexpr VstInt32 kFakeChunkBytes = 8;

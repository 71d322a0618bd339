// A small stereo effect module for the host library's tests: it doubles its
// input, has a continuous and a stepped parameter, gives a chunk, sends
// events back, and calls the host when the test asks it to.
#include "tests/host/FakeEffectProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace
{

const char* const kModeTexts[] = {"off", "30", "50", "80"};

struct FakeEffect
{
  AEffect effect{};
  audioMasterCallback host = nullptr;
  float parameters[2] = {0.5f, 0.0f};
  double gainCurve = 1.0;
  float chunk[2] = {};
  VstIntPtr processCalls = 0;
  VstIntPtr longestBlock = 0;
  VstIntPtr lastSamplePos = -1;
};

FakeEffect& Fake(AEffect* effect)
{
  return *static_cast<FakeEffect*>(effect->object);
}

int ModeIndex(float normalised)
{
  return int(std::lround(normalised * 3.0f));
}

void CopyText(void* ptr, const char* text)
{
  std::strcpy(static_cast<char*>(ptr), text);
}

void Display(FakeEffect& fake, VstInt32 index, void* ptr)
{
  if (index == 0)
    std::snprintf(static_cast<char*>(ptr), kVstMaxParamStrLen * 4, "%.1f",
                  std::pow(double(fake.parameters[0]), fake.gainCurve) * 40.0 - 20.0);
  else
    CopyText(ptr, kModeTexts[ModeIndex(fake.parameters[1])]);
}

VstIntPtr VendorSpecific(FakeEffect& fake, VstInt32 index, VstIntPtr value, void* ptr)
{
  switch (index)
  {
    case kFakeAskHost:
    {
      auto* q = static_cast<FakeHostQuery*>(ptr);
      return fake.host(&fake.effect, q->opcode, q->index, q->value, q->ptr, q->opt);
    }
    case kFakeReadCounter:
      return value == kFakeProcessCalls   ? fake.processCalls
             : value == kFakeLongestBlock ? fake.longestBlock
                                          : fake.lastSamplePos;
    case kFakeSetFlags: fake.effect.flags = VstInt32(value); return 1;
    case kFakeSetGainCurve: fake.gainCurve = double(value); return 1;
  }
  return 0;
}

VstIntPtr Dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                     float)
{
  FakeEffect& fake = Fake(effect);
  bool validIndex = index >= 0 && index < effect->numParams;
  switch (opcode)
  {
    case effClose: delete &fake; return 0;
    case effGetParamName:
      if (validIndex) CopyText(ptr, index == 0 ? "Gain" : "Mode");
      return 0;
    case effGetParamLabel:
      if (validIndex) CopyText(ptr, index == 0 ? "dB" : "Hz");
      return 0;
    case effGetParamDisplay:
      if (validIndex) Display(fake, index, ptr);
      return 0;
    case effGetChunk:
      std::memcpy(fake.chunk, fake.parameters, sizeof(fake.chunk));
      *static_cast<void**>(ptr) = fake.chunk;
      return kFakeChunkBytes;
    case effSetChunk:
      if (value != kFakeChunkBytes) return 0;
      std::memcpy(fake.parameters, ptr, kFakeChunkBytes);
      return 1;
    case effProcessEvents: return fake.host(effect, audioMasterProcessEvents, 0, 0, ptr, 0.0f);
    case effGetEffectName: CopyText(ptr, "Fake Effect"); return 1;
    case effGetVstVersion: return kVstVersion;
    case effVendorSpecific: return VendorSpecific(fake, index, value, ptr);
  }
  return 0;
}

template <typename Sample>
void Run(AEffect* effect, Sample** inputs, Sample** outputs, VstInt32 frames, bool adding)
{
  FakeEffect& fake = Fake(effect);
  ++fake.processCalls;
  fake.longestBlock = std::max<VstIntPtr>(fake.longestBlock, frames);
  auto* time =
      reinterpret_cast<VstTimeInfo*>(fake.host(effect, audioMasterGetTime, 0, 0, nullptr, 0.0f));
  if (time) fake.lastSamplePos = VstIntPtr(time->samplePos);
  for (int c = 0; c < 2; ++c)
  {
    for (VstInt32 i = 0; i < frames; ++i)
    {
      Sample processed = inputs[c][i] * Sample(kFakeGain);
      outputs[c][i] = adding ? outputs[c][i] + processed : processed;
    }
  }
}

void Process(AEffect* effect, float** inputs, float** outputs, VstInt32 frames)
{
  Run(effect, inputs, outputs, frames, true);
}

void ProcessReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 frames)
{
  Run(effect, inputs, outputs, frames, false);
}

void ProcessDoubleReplacing(AEffect* effect, double** inputs, double** outputs, VstInt32 frames)
{
  Run(effect, inputs, outputs, frames, false);
}

void SetParameter(AEffect* effect, VstInt32 index, float value)
{
  if (index >= 0 && index < effect->numParams) Fake(effect).parameters[index] = value;
}

float GetParameter(AEffect* effect, VstInt32 index)
{
  return index >= 0 && index < effect->numParams ? Fake(effect).parameters[index] : 0.0f;
}

} // namespace

FAKE_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
  // Plug-ins ask the host before they have a record, and with the record
  // before the host has it.
  if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) < 2400) return nullptr;
  auto* fake = new FakeEffect;
  fake->host = host;
  AEffect& e = fake->effect;
  e.magic = kEffectMagic;
  e.dispatcher = Dispatcher;
  e.process = Process;
  e.setParameter = SetParameter;
  e.getParameter = GetParameter;
  e.numPrograms = 1;
  e.numParams = 2;
  e.numInputs = 2;
  e.numOutputs = 2;
  e.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsProgramChunks;
  e.ioRatio = 1.0f;
  e.object = fake;
  e.uniqueID = VstFourChars('F', 'a', 'k', 'e');
  e.version = 1;
  e.processReplacing = ProcessReplacing;
  e.processDoubleReplacing = ProcessDoubleReplacing;
  host(&e, audioMasterCurrentId, 0, 0, nullptr, 0.0f);
  return &e;
}

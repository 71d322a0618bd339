// Arbitrary sequences of host calls on a fresh plug-in: dispatcher opcodes
// with any index, value and opt, parameter reads and writes, and blocks of
// audio. Nothing may crash or misbehave, every parameter reads back in 0..1,
// and finite audio in gives finite audio out.
//
// Input: a host product name (uint8 length, then the text), then actions,
// each a uint8 selector followed by its own fields (see the Run functions).
// Pointers go only where the opcode takes one: ptr is none, a zeroed 64 KiB
// block or that block holding a text from the input; the value of the
// speaker arrangement opcodes is none or the address of a zeroed record.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/PlugChecks.h"
#include "tests/support/VelmarraEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace
{

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kMaxText = 1024;
// The start of the block, watched for writes past a text's field.
constexpr size_t kWatched = 2 * kMaxText;
constexpr int kMaxFrames = 4096;
constexpr int kHostChannels = 2;
constexpr int kMaxEvents = 8;
constexpr int kPatternLength = 8;
// Audio far beyond full scale that the chain's largest gain keeps well
// inside float range.
constexpr float kMaxSample = 1.0e6f;
// Larger blocks would only measure the machine's memory: the scratch per
// channel grows with the block size.
constexpr VstIntPtr kMaxHostBlockSize = 65536;

// A VstEvents record with room for kMaxEvents entries.
struct EventList
{
  VstInt32 numEvents;
  VstIntPtr reserved;
  VstEvent* events[kMaxEvents];
};

// Everything the host lends the plug-in for one call.
struct HostMemory
{
  alignas(64) uint8_t block[kBlockSize];
  VstSpeakerArrangement inputArrangement;
  VstSpeakerArrangement* arrangementSlot;
  EventList eventList;
  VstMidiEvent events[kMaxEvents];
};
HostMemory host;

struct HostAudio
{
  float floats[2 * kHostChannels][kMaxFrames];
  double doubles[2 * kHostChannels][kMaxFrames];
};
HostAudio audio;

// Texts the plug-in writes into the host's buffer, with the room it may use.
struct TextOpcode
{
  VstInt32 opcode;
  size_t fieldSize;
};
const TextOpcode kTextOpcodes[] = {
    {effGetProgramName, 256},  {effGetParamLabel, 32},          {effGetParamDisplay, 32},
    {effGetParamName, 32},     {effGetProgramNameIndexed, 256}, {effGetEffectName, 128},
    {effGetVendorString, 128}, {effGetProductString, 128},      {effVendorSpecific, 32},
};

void* TakeBlock(FuzzInput& input)
{
  std::memset(host.block, 0, sizeof host.block);
  switch (input.Take<uint8_t>() % 3)
  {
    case 0: return nullptr;
    case 1: return host.block;
    default:
    {
      size_t length = 0;
      const uint8_t* text = input.TakeBytes(input.TakeInRange(0, kMaxText), &length);
      std::memcpy(host.block, text, length);
      return host.block;
    }
  }
}

// None, an empty list, or a list of events from the input.
void* TakeEvents(FuzzInput& input)
{
  const uint8_t choice = input.Take<uint8_t>() % 3;
  if (choice == 0) return nullptr;
  std::memset(&host.eventList, 0, sizeof host.eventList);
  std::memset(host.events, 0, sizeof host.events);
  host.eventList.numEvents = choice == 1 ? 0 : input.TakeInRange(0, kMaxEvents);
  for (int i = 0; i < host.eventList.numEvents; ++i)
  {
    VstMidiEvent& event = host.events[i];
    event.type = input.Take<uint8_t>() % 8;
    event.byteSize = sizeof event;
    event.deltaFrames = input.Take<int32_t>();
    for (char& byte : event.midiData) byte = input.Take<char>();
    // An empty entry is allowed in the list and must be skipped.
    host.eventList.events[i] =
        input.Take<uint8_t>() == 0 ? nullptr : reinterpret_cast<VstEvent*>(&event);
  }
  return &host.eventList;
}

VstIntPtr TakeArrangementValue(FuzzInput& input, VstInt32 opcode)
{
  if (input.Take<uint8_t>() % 2 == 0) return 0;
  if (opcode == effGetSpeakerArrangement)
  {
    host.arrangementSlot = nullptr;
    return reinterpret_cast<VstIntPtr>(&host.arrangementSlot);
  }
  std::memset(&host.inputArrangement, 0, sizeof host.inputArrangement);
  host.inputArrangement.numChannels = input.TakeInRange(-2, 4);
  return reinterpret_cast<VstIntPtr>(&host.inputArrangement);
}

VstIntPtr TakeValue(FuzzInput& input, VstInt32 opcode)
{
  switch (opcode)
  {
    case effSetSpeakerArrangement:
    case effGetSpeakerArrangement: return TakeArrangementValue(input, opcode);
    case effSetBlockSize: return input.TakeInRange(-2, kMaxHostBlockSize);
    case effSetChunk: // the byte count of the data in ptr
      return input.TakeInRange(-2, kBlockSize);
    default: return static_cast<VstIntPtr>(input.Take<int64_t>());
  }
}

// A text written into the host's buffer ends within its field, and nothing
// after the field changes.
void RequireTextFits(VstInt32 opcode, const void* ptr, const uint8_t* before)
{
  if (ptr != host.block) return;
  for (const TextOpcode& text : kTextOpcodes)
  {
    if (text.opcode != opcode || !std::memcmp(host.block, before, text.fieldSize)) continue;
    Require(std::memchr(host.block, 0, text.fieldSize) != nullptr,
            "a text fits its field, NUL included");
    Require(!std::memcmp(host.block + text.fieldSize, before + text.fieldSize,
                         kWatched - text.fieldSize),
            "a text leaves the host's memory after its field alone");
  }
}

// Data the plug-in hands out must be readable for its whole length.
void RequireReadable(const uint8_t* bytes, size_t size)
{
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) sum += bytes[i];
  volatile unsigned sink = sum;
  (void)sink;
}

void RequireHandedOut(VstInt32 opcode, VstIntPtr result, const void* ptr)
{
  if (ptr != host.block || result <= 0) return;
  const void* handedOut = *static_cast<void* const*>(ptr);
  if (opcode == effGetChunk) RequireReadable(static_cast<const uint8_t*>(handedOut), result);
  if (opcode == effEditGetRect)
    RequireReadable(static_cast<const uint8_t*>(handedOut), sizeof(ERect));
}

void RunDispatcher(AEffect* effect, FuzzInput& input)
{
  const VstInt32 opcode = input.TakeInRange(-2, 80);
  // The plug-in is closed once, at the end.
  if (opcode == effClose) return;
  const VstInt32 index = input.Take<int32_t>();
  const VstIntPtr value = TakeValue(input, opcode);
  const float opt = input.Take<float>();
  void* ptr = opcode == effProcessEvents ? TakeEvents(input) : TakeBlock(input);
  uint8_t before[kWatched];
  std::memcpy(before, host.block, sizeof before);
  const VstIntPtr result = Dispatch(effect, opcode, index, value, ptr, opt);
  RequireTextFits(opcode, ptr, before);
  RequireHandedOut(opcode, result, ptr);
  if (opcode == effGetSpeakerArrangement && value && host.arrangementSlot)
    RequireReadable(reinterpret_cast<const uint8_t*>(host.arrangementSlot),
                    sizeof(VstSpeakerArrangement));
}

void RunSetParameter(AEffect* effect, FuzzInput& input)
{
  const VstInt32 index = input.TakeInRange(-2, effect->numParams + 1);
  effect->setParameter(effect, index, input.Take<float>());
}

void RunGetParameter(AEffect* effect, FuzzInput& input)
{
  const VstInt32 index = input.Take<int32_t>();
  const float value = effect->getParameter(effect, index);
  if (index < 0 || index >= effect->numParams)
    Require(value == 0.0f, "getParameter out of range gives 0");
}

float FiniteSample(float x)
{
  return std::isfinite(x) ? std::clamp(x, -kMaxSample, kMaxSample) : 0.0f;
}

template <class Sample>
void FillHostAudio(Sample (*channels)[kMaxFrames], const float* pattern)
{
  for (int c = 0; c < 2 * kHostChannels; ++c)
    for (int i = 0; i < kMaxFrames; ++i)
      channels[c][i] = (c < kHostChannels) ? pattern[(i + c) % kPatternLength] : 0;
}

template <class Sample>
void RequireFiniteOutputs(Sample* const* outputs, int frames)
{
  for (int c = 0; c < kHostChannels; ++c)
    for (int i = 0; i < frames; ++i)
      Require(std::isfinite(outputs[c][i]), "finite audio in gives finite audio out");
}

// A block of finite audio through one of the three process entries: in
// place or not, and with the host's arrays sometimes missing.
template <class Sample, class Entry>
void RunProcess(AEffect* effect, Entry entry, Sample (*channels)[kMaxFrames], uint8_t mode,
                int frames, const float* pattern)
{
  FillHostAudio(channels, pattern);
  Sample* inputs[kHostChannels] = {channels[0], channels[1]};
  Sample* outputs[kHostChannels] = {channels[2], channels[3]};
  Sample** outputArrays = (mode & 4) ? inputs : outputs;
  entry(effect, (mode & 8) ? nullptr : inputs, (mode & 16) ? nullptr : outputArrays, frames);
  RequireFiniteOutputs(outputArrays, frames);
}

void RunAudio(AEffect* effect, FuzzInput& input)
{
  const uint8_t mode = input.Take<uint8_t>();
  const int frames = input.TakeInRange(-1, kMaxFrames);
  float pattern[kPatternLength];
  for (float& sample : pattern) sample = FiniteSample(input.Take<float>());
  switch (mode % 3)
  {
    case 0:
      RunProcess(effect, effect->processReplacing, audio.floats, mode, frames, pattern);
      break;
    case 1: RunProcess(effect, effect->process, audio.floats, mode, frames, pattern); break;
    default:
      RunProcess(effect, effect->processDoubleReplacing, audio.doubles, mode, frames, pattern);
      break;
  }
}

// The host's product name: up to 63 bytes of the input, ending at the first
// NUL as the plug-in reads it.
std::string TakeHostProduct(FuzzInput& input)
{
  size_t length = 0;
  const uint8_t* text = input.TakeBytes(input.Take<uint8_t>() % 64, &length);
  return std::string(reinterpret_cast<const char*>(text), length).c_str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzInput input(data, size);
  std::unique_ptr<VstPlugin> plugin = CreateVelmarra();
  plugin->Host().SetProductString(TakeHostProduct(input));
  AEffect* effect = &plugin->Effect();
  while (!input.Empty())
  {
    switch (input.Take<uint8_t>() % 6)
    {
      case 0: RunSetParameter(effect, input); break;
      case 1: RunGetParameter(effect, input); break;
      case 2: RunAudio(effect, input); break;
      default: RunDispatcher(effect, input); break;
    }
    RequireNormalizedParameters(effect);
  }
  return 0;
}

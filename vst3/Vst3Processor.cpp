#include "vst3/Vst3Processor.h"

#include "core/FloatMode.h"
#include "plug/FormatBase.h"
#include "vst3/ProgramParameter.h"
#include "vst3/StreamChunk.h"
#include "vst3/Vst3Identity.h"
#include "vst3/Vst3Text.h"

#include <cmath>
#include <cstring>

using namespace vst3;

namespace
{

int ChannelsOf(SpeakerArrangement arrangement)
{
  return arrangement == kArrMono ? 1 : 2;
}

bool IsMainAudioBus(MediaType type, BusDirection dir, int32 index)
{
  return type == kAudio && (dir == kInput || dir == kOutput) && index == 0;
}

} // namespace

Vst3Processor::Vst3Processor() = default;
Vst3Processor::~Vst3Processor() = default;

tresult Vst3Processor::queryInterface(const TUID iid, void** obj)
{
  const FloatMode mode;
  FUnknown* found = nullptr;
  if (SameUid(iid, FUnknown::kIid) || SameUid(iid, IPluginBase::kIid) ||
      SameUid(iid, IComponent::kIid))
    found = static_cast<IComponent*>(this);
  else if (SameUid(iid, IAudioProcessor::kIid))
    found = static_cast<IAudioProcessor*>(this);
  else if (SameUid(iid, IProcessContextRequirements::kIid))
    found = static_cast<IProcessContextRequirements*>(this);
  else if (SameUid(iid, IConnectionPoint::kIid))
    found = static_cast<IConnectionPoint*>(this);
  return AnswerQuery(found, obj);
}

tresult Vst3Processor::initialize(FUnknown*)
{
  const FloatMode mode;
  if (plug) return kResultFalse;
  plug.reset(CreatePlugin(nullptr));
  if (!plug || !plug->ReservePresetStorage())
  {
    plug.reset();
    return kOutOfMemory;
  }
  plug->UseChannels(Channels());
  // As effOpen: every parameter designed once.
  plug->NotifyAllParameters();
  return kResultOk;
}

tresult Vst3Processor::terminate()
{
  const FloatMode mode;
  peer.Disconnect(nullptr);
  plug.reset();
  active = false;
  return kResultOk;
}

tresult Vst3Processor::getControllerClassId(TUID classId)
{
  const FloatMode mode;
  if (!classId) return kInvalidArgument;
  std::memcpy(classId, vst3_identity::kControllerCid.bytes, sizeof(TUID));
  return kResultTrue;
}

tresult Vst3Processor::setIoMode(IoMode)
{
  const FloatMode mode;
  return kResultOk;
}

int32 Vst3Processor::getBusCount(MediaType type, BusDirection dir)
{
  const FloatMode mode;
  return type == kAudio && (dir == kInput || dir == kOutput) ? 1 : 0;
}

tresult Vst3Processor::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus)
{
  const FloatMode mode;
  if (!IsMainAudioBus(type, dir, index) || !bus) return kInvalidArgument;
  std::memset(bus, 0, sizeof *bus);
  bus->mediaType = kAudio;
  bus->direction = dir;
  bus->channelCount = Channels();
  CopyToUtf16(bus->name, 128, dir == kInput ? "Input" : "Output");
  bus->busType = kMain;
  bus->flags = kDefaultActive;
  return kResultOk;
}

tresult Vst3Processor::getRoutingInfo(RoutingInfo*, RoutingInfo*)
{
  const FloatMode mode;
  return kNotImplemented;
}

tresult Vst3Processor::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
  const FloatMode mode;
  if (!IsMainAudioBus(type, dir, index)) return kInvalidArgument;
  busActive[dir] = state != 0;
  return kResultTrue;
}

tresult Vst3Processor::setActive(TBool state)
{
  const FloatMode mode;
  if (!plug) return kNotInitialized;
  active = state != 0;
  // As effMainsChanged.
  plug->OnProcessingChanged(active);
  if (!active) plug->OnReset();
  return kResultOk;
}

tresult Vst3Processor::setState(IBStream* state)
{
  const FloatMode mode;
  if (!plug) return kNotInitialized;
  const int bytes = kStateChunkHeaderSize + 8 * plug->ParameterCount();
  IStateChunk chunk;
  if (!ReadChunkFromStream(state, bytes, chunk) || !plug->LoadStateChunk(chunk))
    return kResultFalse;
  return kResultOk;
}

tresult Vst3Processor::getState(IBStream* state)
{
  const FloatMode mode;
  if (!plug) return kNotInitialized;
  if (!plug->SaveStateChunk(stateChunk)) return kOutOfMemory;
  return WriteChunkToStream(state, stateChunk) ? kResultOk : kResultFalse;
}

tresult Vst3Processor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts)
{
  const FloatMode mode;
  if (numIns != 1 || numOuts != 1 || !inputs || !outputs) return kResultFalse;
  const bool same = inputs[0] == outputs[0];
  if (!same || (inputs[0] != kArrStereo && inputs[0] != kArrMono)) return kResultFalse;
  if (active) return kResultFalse;
  arrangement = inputs[0];
  if (plug) plug->UseChannels(Channels());
  return kResultTrue;
}

tresult Vst3Processor::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr)
{
  const FloatMode mode;
  if (!IsMainAudioBus(kAudio, dir, index) || !arr) return kInvalidArgument;
  *arr = arrangement;
  return kResultTrue;
}

tresult Vst3Processor::canProcessSampleSize(int32 symbolicSampleSize)
{
  const FloatMode mode;
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue
                                                                            : kResultFalse;
}

uint32 Vst3Processor::getLatencySamples()
{
  const FloatMode mode;
  return plug ? static_cast<uint32>(plug->Latency()) : 0;
}

tresult Vst3Processor::setupProcessing(ProcessSetup* setup)
{
  const FloatMode mode;
  if (!plug) return kNotInitialized;
  if (!setup || !(setup->sampleRate > 0.0) || !std::isfinite(setup->sampleRate) ||
      setup->maxSamplesPerBlock <= 0 ||
      canProcessSampleSize(setup->symbolicSampleSize) != kResultTrue)
    return kResultFalse;
  // As effSetSampleRate and effSetBlockSize would.
  plug->SetSampleRate(setup->sampleRate);
  plug->OnReset();
  plug->SetBlockSize(setup->maxSamplesPerBlock);
  plug->OnReset();
  return plug->BlockSize() == setup->maxSamplesPerBlock ? kResultOk : kOutOfMemory;
}

tresult Vst3Processor::setProcessing(TBool)
{
  const FloatMode mode;
  return plug ? kResultOk : kNotInitialized;
}

int Vst3Processor::Channels() const
{
  return ChannelsOf(arrangement);
}

int Vst3Processor::AudioFrames(const ProcessData& data) const
{
  if (data.numSamples <= 0 || data.numInputs < 1 || data.numOutputs < 1 || !data.inputs ||
      !data.outputs || !busActive[kInput] || !busActive[kOutput])
    return 0;
  const AudioBusBuffers& in = data.inputs[0];
  const AudioBusBuffers& out = data.outputs[0];
  if (in.numChannels != Channels() || out.numChannels != Channels() || !in.channelBuffers32 ||
      !out.channelBuffers32)
    return 0;
  for (int c = 0; c < Channels(); ++c)
    if (!in.channelBuffers32[c] || !out.channelBuffers32[c]) return 0;
  return data.numSamples;
}

tresult Vst3Processor::process(ProcessData* block)
{
  const FloatMode mode;
  if (!plug) return kNotInitialized;
  if (!block) return kInvalidArgument;
  ProcessData& data = *block;
  const int frames = AudioFrames(data);
  changes.Gather(data.inputParameterChanges, frames, plug->ParameterCount(),
                 program_parameter::kId);
  PlugMutex::Guard lock(plug->Mutex());
  ApplyProgramChange();
  if (data.symbolicSampleSize == kSample64)
    plug->ProcessDoubleBlockWithChanges(frames ? data.inputs[0].channelBuffers64 : nullptr,
                                        frames ? data.outputs[0].channelBuffers64 : nullptr, frames,
                                        changes.Changes(), changes.Count());
  else
    plug->ProcessFloatBlockWithChanges(frames ? data.inputs[0].channelBuffers32 : nullptr,
                                       frames ? data.outputs[0].channelBuffers32 : nullptr, frames,
                                       changes.Changes(), changes.Count());
  for (int i = 0; i < changes.LateCount(); ++i)
    plug->SetParameterFromHost(changes.Late()[i].paramIndex, changes.Late()[i].normalizedValue);
  if (frames) data.outputs[0].silenceFlags = 0;
  return kResultOk;
}

// Programs change at the block's start: a program sets every parameter, and
// the host's own queues of the block then apply on top of it.
void Vst3Processor::ApplyProgramChange()
{
  if (!changes.HasProgramChange()) return;
  plug->SelectProgram(program_parameter::ProgramAt(changes.ProgramValue(), plug->PresetCount()));
}

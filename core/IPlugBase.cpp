#include "core/IPlugBase.h"

#include "core/ChannelTable.h"
#include "core/DefinitionFault.h"
#include "core/InputChannel.h"
#include "core/OutputChannel.h"
#include "core/SampleConversion.h"
#include "core/TextCopy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

IPlugBase::IPlugBase(int paramCount, const char* channelIOStr, int presetCount, const char* effect,
                     const char* product, const char* vendor, int32_t version, int32_t uniqueCode,
                     int32_t vendorFourCC, int latencyFrames, bool midi, bool stateChunks)
  : uniqueID(uniqueCode), vendorCode(vendorFourCC), vendorVersion(version),
    storesStateChunks(stateChunks), latency(latencyFrames), handlesMidi(midi)
{
  for (int i = 0; i < paramCount; ++i) AddOwned(params, new (std::nothrow) IParameter());
  for (int i = 0; i < presetCount; ++i) AddOwned(presets, new (std::nothrow) IPresetSlot(i));
  CopyText(effectName, effect);
  CopyText(productName, product);
  CopyText(vendorName, vendor);
  ParseChannelIO(channelIOStr);
  CreateChannels();
}

IPlugBase::~IPlugBase()
{
  delete editor;
  editor = nullptr;
  params.DeleteAll();
  presets.DeleteAll();
  inputChannels.DeleteAll();
  outputChannels.DeleteAll();
  channelPairs.DeleteAll();
}

void IPlugBase::ParseChannelIO(const char* channelIO)
{
  const char* piece = channelIO ? channelIO : "";
  for (;;)
  {
    ChannelPair pair;
    if (std::sscanf(piece, "%d-%d", &pair.nIn, &pair.nOut) != 2)
      StopOnDefinitionFault("IPlugBase: channel I/O text \"%s\" is not a list of \"%%d-%%d\" pairs",
                            channelIO ? channelIO : "");
    AddOwned(channelPairs, new (std::nothrow) ChannelPair(pair));
    piece = std::strchr(piece, ' ');
    if (!piece) break;
    ++piece;
  }
}

void IPlugBase::CreateChannels()
{
  int maxIn = 0;
  int maxOut = 0;
  for (int i = 0; i < channelPairs.Size(); ++i)
  {
    maxIn = std::max<int>(maxIn, channelPairs.Get(i)->nIn);
    maxOut = std::max<int>(maxOut, channelPairs.Get(i)->nOut);
  }
  if (!ChannelTable::SizeTable(inputTable, maxIn, inputChannels) ||
      !ChannelTable::SizeTable(outputTable, maxOut, outputChannels))
    MarkIncomplete();
}

template <class T>
void IPlugBase::AddOwned(PtrArray<T>& list, T* item)
{
  if (item && list.Add(item)) return;
  delete item;
  MarkIncomplete();
}

void IPlugBase::OnReset()
{
  PlugMutex::Guard guard(mutex);
}

void IPlugBase::OnParameterChanged(int)
{
  PlugMutex::Guard guard(mutex);
}

void IPlugBase::OnProcessingChanged(bool)
{
  PlugMutex::Guard guard(mutex);
}

void IPlugBase::ProcessBlock(double** inputs, double** outputs, int frames)
{
  if (frames <= 0) return;
  const int nIn = InputChannelCount();
  for (int i = 0; i < OutputChannelCount(); ++i)
  {
    double* out = outputs[i];
    if (!out) continue;
    if (i < nIn && inputs[i])
    {
      if (inputs[i] != out) std::memmove(out, inputs[i], sizeof(double) * frames);
    }
    else
    {
      std::fill_n(out, frames, 0.0);
    }
  }
}

void IPlugBase::HandleMidiMessage(const IMidiMessage& message)
{
  SendMidiMessage(message);
}

bool IPlugBase::GetMidiNoteName(int, char* text)
{
  if (text) text[0] = '\0';
  return false;
}

bool IPlugBase::SaveState(IStateChunk& chunk)
{
  return SerializeParams(chunk);
}

int IPlugBase::LoadState(const IStateChunk& chunk, int startPos)
{
  return UnserializeParams(chunk, startPos);
}

HostKind IPlugBase::IdentifyHost()
{
  return hostKind;
}

void IPlugBase::SetHost(const char* hostProductName, int32_t reportedVersion)
{
  hostKind = HostKindFromProductName(hostProductName);
  hostVersion = PackHostVersion(reportedVersion);
}

void IPlugBase::AttachEditor(IEditorLink* newEditor)
{
  if (!newEditor) return;
  PlugMutex::Guard guard(mutex);
  for (int i = 0; i < ParameterCount(); ++i)
  {
    const IParameter* param = Parameter(i);
    newEditor->PushParamToControls(i, param->ToNormalized(param->Value()), true);
  }
  newEditor->CreateBackBuffer();
  if (editor != newEditor) delete editor;
  editor = newEditor;
}

void IPlugBase::RefreshEditorControls()
{
  PlugMutex::Guard guard(mutex);
  if (!editor) return;
  for (int i = 0; i < ParameterCount(); ++i)
    editor->PushParamToControls(i, Parameter(i)->Value(), false);
}

void IPlugBase::SetParameterFromGUI(int paramIndex, double normalizedValue)
{
  PlugMutex::Guard guard(mutex);
  IParameter* param = Parameter(paramIndex);
  if (!param) return;
  param->SetFromNormalized(normalizedValue);
  ReportParameterChange(paramIndex, normalizedValue);
  OnParameterChanged(paramIndex);
  // The control took this value before the lock was ours; a host change that
  // came in between has shown its own value on the control since. Showing
  // this one again keeps the control in step with the value that won.
  if (editor) editor->PushParamToControls(paramIndex, normalizedValue, true);
}

void IPlugBase::SetLatency(int frames)
{
  latency = frames;
}

// A size some scratch cannot take keeps the old block size and buffers, so
// the block size never promises more than every scratch holds.
void IPlugBase::SetBlockSize(int frames)
{
  PlugMutex::Guard guard(mutex);
  if (frames == blockSize || frames < 0) return;
  const size_t bytes = static_cast<size_t>(frames) * sizeof(double);
  if (ResizeAllScratch(bytes))
  {
    ChannelTable::ZeroScratch(inputChannels);
    ChannelTable::ZeroScratch(outputChannels);
    blockSize = frames;
  }
  else
  {
    // Shrinking back to the old size cannot fail.
    ResizeAllScratch(static_cast<size_t>(blockSize) * sizeof(double));
  }
  // Resizing may have moved the scratch.
  PointSlotsAtScratch();
}

bool IPlugBase::ResizeAllScratch(size_t bytes)
{
  return ChannelTable::ResizeScratch(inputChannels, bytes) &&
         ChannelTable::ResizeScratch(outputChannels, bytes);
}

void IPlugBase::PointSlotsAtScratch()
{
  ChannelTable::PointAtScratch(inputChannels);
  ChannelTable::PointAtScratch(outputChannels);
}

bool IPlugBase::IsInputConnected(int index) const
{
  return ChannelTable::IsConnected(inputChannels, index);
}

bool IPlugBase::IsOutputConnected(int index) const
{
  return ChannelTable::IsConnected(outputChannels, index);
}

bool IPlugBase::LegalIO(int nIn, int nOut) const
{
  for (int i = 0; i < channelPairs.Size(); ++i)
  {
    const ChannelPair* pair = channelPairs.Get(i);
    if (pair->nIn == nIn && (nOut == -1 || pair->nOut == nOut)) return true;
  }
  return false;
}

void IPlugBase::ConnectInputs(int first, int count, bool connected)
{
  // With other inputs the product may leave an output unwritten; its scratch
  // would then deliver the last block before the change on every block.
  if (ChannelTable::Connect(inputChannels, first, count, connected))
    ChannelTable::ZeroScratch(outputChannels);
}

void IPlugBase::ConnectOutputs(int first, int count, bool connected)
{
  ChannelTable::Connect(outputChannels, first, count, connected);
}

void IPlugBase::RestrictToStereo()
{
  if (InputChannelCount() > 2) ConnectInputs(2, InputChannelCount() - 2, false);
  if (OutputChannelCount() > 2) ConnectOutputs(2, OutputChannelCount() - 2, true);
}

int IPlugBase::FramesThatFit(int frames) const
{
  return std::clamp(frames, 0, static_cast<int>(blockSize));
}

// A null host array is only a fault when some connected channel would read it.
bool IPlugBase::HostArraysUsable(const void* hostInputs, const void* hostOutputs) const
{
  return (hostInputs || !ChannelTable::AnyConnected(inputChannels)) &&
         (hostOutputs || !ChannelTable::AnyConnected(outputChannels));
}

void IPlugBase::BindFloatInputs(int first, int count, float** hostInputs, int offset, int frames)
{
  const int end = ChannelTable::RangeEnd(inputChannels, first, count);
  int host = 0;
  for (int i = std::max(first, 0); i < end; ++i)
  {
    InputChannel* channel = inputChannels.Get(i);
    if (!channel->connected || !hostInputs) continue;
    double* scratch = ChannelTable::ScratchOf(*channel);
    WidenSamples(hostInputs[host++] + offset, scratch, frames);
    *channel->slot = scratch;
  }
}

void IPlugBase::BindFloatOutputs(int first, int count, float** hostOutputs, int offset)
{
  const int end = ChannelTable::RangeEnd(outputChannels, first, count);
  int host = 0;
  for (int i = std::max(first, 0); i < end; ++i)
  {
    OutputChannel* channel = outputChannels.Get(i);
    if (!channel->connected) continue;
    *channel->slot = ChannelTable::ScratchOf(*channel);
    channel->hostDestination = hostOutputs ? hostOutputs[host++] + offset : nullptr;
  }
}

void IPlugBase::BindInputs(int first, int count, float** hostInputs, int frames)
{
  BindFloatInputs(first, count, hostInputs, 0, FramesThatFit(frames));
}

void IPlugBase::BindOutputs(int first, int count, float** hostOutputs)
{
  BindFloatOutputs(first, count, hostOutputs, 0);
}

void IPlugBase::DeliverOutputs(int frames, bool adding)
{
  for (int i = 0; i < OutputChannelCount(); ++i)
  {
    const OutputChannel* channel = outputChannels.Get(i);
    float* destination = channel->hostDestination;
    if (!channel->connected || !destination) continue;
    const double* processed = *channel->slot;
    if (adding)
      NarrowAddSamples(processed, destination, frames);
    else
      NarrowSamples(processed, destination, frames);
  }
}

void IPlugBase::RunBlock(int frames, bool adding)
{
  ProcessBlock(InputTable(), OutputTable(), frames);
  DeliverOutputs(frames, adding);
}

void IPlugBase::RunBlockReplacing(int frames)
{
  frames = FramesThatFit(frames);
  if (frames > 0) RunBlock(frames, false);
}

void IPlugBase::RunBlockAdding(int frames)
{
  frames = FramesThatFit(frames);
  if (frames > 0) RunBlock(frames, true);
}

void IPlugBase::ProcessFloatBlock(float** hostInputs, float** hostOutputs, int frames, bool adding)
{
  PlugMutex::Guard guard(mutex);
  if (frames <= 0 || !HostArraysUsable(hostInputs, hostOutputs)) return;
  if (blockSize <= 0)
  {
    if (!adding) ChannelTable::SilenceConnectedOutputs(outputChannels, hostOutputs, frames);
    return;
  }
  ProcessFloatRange(hostInputs, hostOutputs, 0, frames, adding);
}

void IPlugBase::ProcessFloatRange(float** hostInputs, float** hostOutputs, int start, int frames,
                                  bool adding)
{
  const int end = start + frames;
  for (int done = start; done < end; done += blockSize)
  {
    const int piece = std::min<int>(blockSize, end - done);
    BindFloatInputs(0, InputChannelCount(), hostInputs, done, piece);
    BindFloatOutputs(0, OutputChannelCount(), hostOutputs, done);
    RunBlock(piece, adding);
  }
}

void IPlugBase::BindDoubleChannels(double** hostInputs, double** hostOutputs, int offset)
{
  int host = 0;
  for (int i = 0; i < InputChannelCount(); ++i)
  {
    InputChannel* channel = inputChannels.Get(i);
    if (channel->connected) *channel->slot = hostInputs[host++] + offset;
  }
  host = 0;
  for (int i = 0; i < OutputChannelCount(); ++i)
  {
    OutputChannel* channel = outputChannels.Get(i);
    if (channel->connected) *channel->slot = hostOutputs[host++] + offset;
  }
}

void IPlugBase::ProcessDoubleBlock(double** hostInputs, double** hostOutputs, int frames)
{
  PlugMutex::Guard guard(mutex);
  if (frames <= 0 || !HostArraysUsable(hostInputs, hostOutputs)) return;
  if (blockSize <= 0)
  {
    ChannelTable::SilenceConnectedOutputs(outputChannels, hostOutputs, frames);
    return;
  }
  ProcessDoubleRange(hostInputs, hostOutputs, 0, frames);
}

void IPlugBase::ProcessDoubleRange(double** hostInputs, double** hostOutputs, int start, int frames)
{
  // A disconnected channel's entry is its one-block scratch, so the double
  // path too runs in pieces.
  const int end = start + frames;
  for (int done = start; done < end; done += blockSize)
  {
    BindDoubleChannels(hostInputs, hostOutputs, done);
    ProcessBlock(InputTable(), OutputTable(), std::min<int>(blockSize, end - done));
  }
}

// Without a block size or usable host arrays the changes still apply, and
// the block is silence or left alone, as a block without changes.
template <class Sample, class RunRange>
void IPlugBase::RunBetweenChanges(Sample** hostInputs, Sample** hostOutputs, int frames,
                                  const TimedChange* changes, int changeCount, RunRange run)
{
  frames = std::max(frames, 0);
  const bool usable = HostArraysUsable(hostInputs, hostOutputs);
  if (frames > 0 && blockSize <= 0 && usable)
    ChannelTable::SilenceConnectedOutputs(outputChannels, hostOutputs, frames);
  if (blockSize <= 0 || !usable) frames = 0;
  int done = 0;
  for (int i = 0; i < changeCount; ++i)
  {
    const int at = std::clamp(changes[i].offset, done, frames);
    if (at > done) run(done, at - done);
    done = at;
    SetParameterFromHost(changes[i].paramIndex, changes[i].normalizedValue);
  }
  if (frames > done) run(done, frames - done);
}

void IPlugBase::ProcessFloatBlockWithChanges(float** hostInputs, float** hostOutputs, int frames,
                                             const TimedChange* changes, int changeCount)
{
  PlugMutex::Guard guard(mutex);
  if (!changes || changeCount <= 0)
    return ProcessFloatBlock(hostInputs, hostOutputs, frames, false);
  RunBetweenChanges(hostInputs, hostOutputs, frames, changes, changeCount,
                    [&](int start, int count)
                    { ProcessFloatRange(hostInputs, hostOutputs, start, count, false); });
}

void IPlugBase::ProcessDoubleBlockWithChanges(double** hostInputs, double** hostOutputs, int frames,
                                              const TimedChange* changes, int changeCount)
{
  PlugMutex::Guard guard(mutex);
  if (!changes || changeCount <= 0) return ProcessDoubleBlock(hostInputs, hostOutputs, frames);
  RunBetweenChanges(hostInputs, hostOutputs, frames, changes, changeCount,
                    [&](int start, int count)
                    { ProcessDoubleRange(hostInputs, hostOutputs, start, count); });
}

void IPlugBase::SetParameterFromHost(int paramIndex, double normalizedValue)
{
  PlugMutex::Guard guard(mutex);
  IParameter* param = Parameter(paramIndex);
  if (!param) return;
  // Values outside 0..1, NaN included, would reach the tables of
  // enumerated parameters.
  const double normalized = normalizedValue > 0.0 ? std::min(normalizedValue, 1.0) : 0.0;
  if (editor) editor->PushParamToControls(paramIndex, normalized, true);
  param->SetFromNormalized(normalized);
  OnParameterChanged(paramIndex);
}

double IPlugBase::NormalizedValue(int paramIndex)
{
  PlugMutex::Guard guard(mutex);
  const IParameter* param = Parameter(paramIndex);
  return param ? param->ToNormalized(param->Value()) : 0.0;
}

bool IPlugBase::SerializeParams(IStateChunk& chunk)
{
  PlugMutex::Guard guard(mutex);
  for (int i = 0; i < ParameterCount(); ++i)
  {
    if (!chunk.PutDouble(Parameter(i)->Value())) return false;
  }
  return true;
}

int IPlugBase::UnserializeParams(const IStateChunk& chunk, int startPos)
{
  PlugMutex::Guard guard(mutex);
  int pos = startPos;
  // The parameter at which the data runs out takes 0, limited to its range;
  // the ones after it keep their values.
  for (int i = 0; i < ParameterCount() && pos >= 0; ++i)
  {
    double value = 0.0;
    pos = chunk.GetDouble(pos, &value);
    Parameter(i)->SetClamped(value);
  }
  for (int i = 0; i < ParameterCount(); ++i) OnParameterChanged(i);
  return pos;
}

void IPlugBase::DefineDefaultPreset()
{
  for (int i = 0; i < PresetCount(); ++i)
  {
    IPresetSlot* slot = Preset(i);
    if (slot->IsDefined()) continue;
    slot->MarkDefined();
    slot->SetName("Default");
    if (!SerializeParams(slot->Chunk())) MarkIncomplete();
    return;
  }
}

void IPlugBase::EnsurePresetExists()
{
  if (PresetCount() > 0) return;
  presets.Add(new IPresetSlot(0));
  DefineDefaultPreset();
}

bool IPlugBase::SelectPreset(int index)
{
  PlugMutex::Guard guard(mutex);
  IPresetSlot* slot = Preset(index);
  if (!slot) return false;
  bool selected;
  if (!slot->IsDefined())
  {
    // Selecting an empty slot captures the current values into it.
    slot->MarkDefined();
    char name[IPresetSlot::kNameSize];
    NextUserPresetName(name, sizeof name);
    slot->SetName(name);
    selected = SerializeParams(slot->Chunk());
  }
  else
  {
    selected = UnserializeParams(slot->Chunk(), 0) > 0;
  }
  if (selected)
  {
    currentPreset = index;
    RefreshEditorControls();
  }
  return selected;
}

void IPlugBase::UpdateCurrentPreset(const char* name)
{
  PlugMutex::Guard guard(mutex);
  IPresetSlot* slot = Preset(currentPreset);
  if (!slot) return;
  slot->Chunk().Clear();
  SerializeParams(slot->Chunk());
  if (name && name[0]) slot->SetName(name);
}

const char* IPlugBase::PresetName(int index) const
{
  const IPresetSlot* slot = Preset(index);
  return slot ? slot->Name() : "";
}

void IPlugBase::NextUserPresetName(char* text, size_t textSize) const
{
  if (!text || textSize == 0) return;
  static const char kUserPreset[] = "user preset";
  int count = 0;
  for (int i = 0; i < PresetCount(); ++i)
  {
    if (std::strstr(Preset(i)->Name(), kUserPreset)) ++count;
  }
  std::snprintf(text, textSize, "%s %d", kUserPreset, count + 1);
}

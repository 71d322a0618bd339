#include "vst3/IPlugVST3.h"

#include <vector>

namespace
{

constexpr int kInitialBlockSize = 1024;

} // namespace

IPlugVST3::IPlugVST3(Vst3EditSink* sink, int paramCount, const char* channelIOStr, int presetCount,
                     const char* title, const char* product, const char* vendor, int32_t version,
                     int32_t uniqueCode, int32_t vendorFourCC, int latencyFrames, bool midi,
                     bool stateChunks)
  : IPlugBase(paramCount, channelIOStr, presetCount, title, product, vendor, version, uniqueCode,
              vendorFourCC, latencyFrames, midi, stateChunks),
    editSink(sink)
{
  UseChannels(2);
  SetBlockSize(kInitialBlockSize);
  if (BlockSize() != kInitialBlockSize) MarkIncomplete();
}

void IPlugVST3::BeginParameterEdit(int paramIndex)
{
  if (editSink) editSink->BeginEdit(paramIndex);
}

void IPlugVST3::ReportParameterChange(int paramIndex, double normalizedValue)
{
  if (editSink) editSink->PerformEdit(paramIndex, normalizedValue);
}

void IPlugVST3::EndParameterEdit(int paramIndex)
{
  if (editSink) editSink->EndEdit(paramIndex);
}

void IPlugVST3::TransportTimeSignature(int* numerator, int* denominator)
{
  *numerator = 0;
  *denominator = 0;
}

void IPlugVST3::SelectProgram(int index)
{
  PlugMutex::Guard lock(Mutex());
  if (!StoresStateChunks()) UpdateCurrentPreset(nullptr);
  SelectPreset(index);
}

// Emptying keeps a chunk's storage: it is far below the size worth shrinking.
bool IPlugVST3::ReservePresetStorage()
{
  PlugMutex::Guard lock(Mutex());
  const std::vector<uint8_t> values(8 * static_cast<size_t>(ParameterCount()));
  for (int i = 0; i < PresetCount(); ++i)
  {
    IStateChunk& chunk = Preset(i)->Chunk();
    if (chunk.Size() > 0) continue;
    if (!chunk.Assign(values.data(), static_cast<int>(values.size()))) return false;
    chunk.Clear();
  }
  return true;
}

void IPlugVST3::NotifyAllParameters()
{
  PlugMutex::Guard lock(Mutex());
  for (int i = 0; i < ParameterCount(); ++i) OnParameterChanged(i);
}

void IPlugVST3::UseChannels(int channels)
{
  PlugMutex::Guard lock(Mutex());
  ConnectInputs(0, channels, true);
  ConnectInputs(channels, InputChannelCount() - channels, false);
  ConnectOutputs(0, channels, true);
  ConnectOutputs(channels, OutputChannelCount() - channels, false);
}

bool IPlugVST3::SaveStateChunk(IStateChunk& chunk)
{
  PlugMutex::Guard lock(Mutex());
  return BuildParameterChunk(chunk, nullptr, 0) && SaveState(chunk);
}

bool IPlugVST3::LoadStateChunk(const IStateChunk& chunk)
{
  int32_t magic = 0;
  int32_t version = 0;
  const int valuesEnd = kStateChunkHeaderSize + 8 * ParameterCount();
  if (chunk.GetInt32(0, &magic) < 0 || magic != kStateChunkMagic ||
      chunk.GetInt32(4, &version) < 0 || chunk.Size() < valuesEnd)
    return false;
  PlugMutex::Guard lock(Mutex());
  if (LoadState(chunk, kStateChunkHeaderSize) < 0) return false;
  UpdateCurrentPreset(nullptr);
  RefreshEditorControls();
  return true;
}

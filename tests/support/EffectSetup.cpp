#include "tests/support/EffectSetup.h"

#include "core/IStateChunk.h"

bool LoadParameterChunk(VstPlugin& plugin, const double* values, int count)
{
  IStateChunk chunk;
  if (!BuildParameterChunk(chunk, values, count)) return false;
  const std::vector<std::uint8_t> bytes(chunk.Data(), chunk.Data() + chunk.Size());
  return plugin.SetChunk(ChunkKind::Program, bytes) == 1;
}

bool ArrangeSpeakers(VstPlugin& plugin, int inputs, int outputs)
{
  VstSpeakerArrangement in{}, out{};
  in.numChannels = inputs;
  out.numChannels = outputs;
  return plugin.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out) == 1;
}

#include "fuzz/PlugChecks.h"

#include "fuzz/FuzzCheck.h"
#include "core/IPlugBase.h"
#include "core/IStateChunk.h"

#include <cmath>
#include <cstring>

int ChunkSizeFor(const IPlugBase& plug)
{
  return kStateChunkHeaderSize + 8 * plug.ParameterCount();
}

int32_t Int32At(const uint8_t* bytes)
{
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t{bytes[i]} << (8 * i);
  return static_cast<int32_t>(value);
}

double DoubleAt(const uint8_t* bytes)
{
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= uint64_t{bytes[i]} << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt)
{
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void RequireNormalizedParameters(AEffect* effect)
{
  for (VstInt32 i = 0; i < effect->numParams; ++i)
  {
    const float normalized = effect->getParameter(effect, i);
    Require(std::isfinite(normalized) && normalized >= 0.0f && normalized <= 1.0f,
            "getParameter gives a finite value in 0..1");
  }
  Require(effect->getParameter(effect, -1) == 0.0f &&
              effect->getParameter(effect, effect->numParams) == 0.0f,
          "getParameter of an index out of range gives 0");
}

Bytes RequireChunk(AEffect* effect, const IPlugBase& plug, VstInt32 index)
{
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effect, effGetChunk, index, 0, &data);
  Require(size == ChunkSizeFor(plug) && data, "effGetChunk hands out the whole chunk");
  const auto* bytes = static_cast<const uint8_t*>(data);
  Require(Int32At(bytes) == kStateChunkMagic && Int32At(bytes + 4) == kStateChunkVersion,
          "the chunk starts with the magic and the version");
  for (int i = 0; i < plug.ParameterCount(); ++i)
  {
    const IParameter& param = *plug.Parameter(i);
    const double value = DoubleAt(bytes + kStateChunkHeaderSize + 8 * i);
    Require(std::isfinite(value) && value >= param.Min() && value <= param.Max(),
            "every value in the chunk is finite and inside its parameter's range");
    Require(SameBits(value, param.Value()), "the chunk holds the parameters' values");
  }
  return Bytes(bytes, bytes + size);
}

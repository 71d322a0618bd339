// effSetChunk with arbitrary bytes, then effGetChunk: the state that comes
// back is always whole and in range, and setting it again restores it exactly.
//
// Input: int8 chunk index (0 bank, otherwise program), uint8 mode, uint32
// amount, then the chunk bytes. The mode's low two bits choose the byte
// count handed over: the data's own size, that minus some, that plus some
// (the buffer is padded with zeros), or the amount itself; bit 2 hands the
// second effSetChunk the plug-in's own pointer instead of a copy.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/PlugChecks.h"
#include "core/IPlugBase.h"
#include "core/IStateChunk.h"
#include "tests/support/VelmarraEntry.h"
#include "vst/IPlugVST.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{

constexpr size_t kMaxCount = size_t(1) << 20;

size_t ByteCount(uint8_t mode, uint32_t amount, size_t dataSize)
{
  switch (mode & 3)
  {
    case 0: return dataSize;
    case 1: return dataSize - amount % (dataSize + 1);
    case 2: return std::min(dataSize + amount % 65537, kMaxCount);
    default: return amount % (kMaxCount + 1);
  }
}

// Where the values start, as the chunk format defines it: after the header
// when the chunk opens with the magic (none when that header is cut short),
// otherwise at byte 0.
int ValuesStart(const uint8_t* bytes, size_t count)
{
  if (count < 4 || Int32At(bytes) != kStateChunkMagic) return 0;
  return count >= 8 ? 8 : -1;
}

// The value a parameter takes from a stored one: limited to its range, NaN
// to the minimum.
double Limited(double stored, const IParameter& param)
{
  if (std::isnan(stored) || stored < param.Min()) return param.Min();
  return stored > param.Max() ? param.Max() : stored;
}

void RequireLoaded(const uint8_t* bytes, int start, const Bytes& state, const IPlugBase& plug)
{
  for (int i = 0; i < plug.ParameterCount(); ++i)
  {
    const double expected = Limited(DoubleAt(bytes + start + 8 * i), *plug.Parameter(i));
    Require(SameBits(DoubleAt(state.data() + kStateChunkHeaderSize + 8 * i), expected),
            "an accepted chunk's values are loaded, limited to their ranges");
  }
}

// Hosts that send nothing, or a negative size, change nothing.
void RequireRefusals(AEffect* effect, const IPlugBase& plug, VstInt32 index, const Bytes& state)
{
  uint8_t byte = 0;
  Require(Dispatch(effect, effSetChunk, index, ChunkSizeFor(plug), nullptr) == 0,
          "effSetChunk without data answers 0");
  for (VstIntPtr count : {VstIntPtr{-1}, VstIntPtr{-88}, INTPTR_MIN})
    Require(Dispatch(effect, effSetChunk, index, count, &byte) == 0,
            "effSetChunk with a negative size answers 0");
  Require(RequireChunk(effect, plug, index) == state, "a refused chunk leaves the state alone");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzInput input(data, size);
  const VstInt32 index = input.Take<int8_t>();
  const uint8_t mode = input.Take<uint8_t>();
  const uint32_t amount = input.Take<uint32_t>();
  size_t dataSize = 0;
  const uint8_t* chunkData = input.TakeBytes(kMaxCount, &dataSize);

  // Exactly the announced size, so that reading past it is caught.
  const size_t count = ByteCount(mode, amount, dataSize);
  std::unique_ptr<uint8_t[]> hostBuffer(new uint8_t[count]());
  std::memcpy(hostBuffer.get(), chunkData, std::min(count, dataSize));

  std::unique_ptr<VstPlugin> plugin = CreateVelmarra();
  plugin->Open();
  AEffect* effect = &plugin->Effect();
  const IPlugBase& plug = *IPlugVST::FromEffect(effect);

  const VstIntPtr accepted =
      Dispatch(effect, effSetChunk, index, static_cast<VstIntPtr>(count), hostBuffer.get());
  const int start = ValuesStart(hostBuffer.get(), count);
  const bool whole = start >= 0 && count >= static_cast<size_t>(start) + 8 * plug.ParameterCount();
  Require(accepted == (whole ? 1 : 0),
          "effSetChunk accepts exactly the chunks that hold every value");

  const Bytes state = RequireChunk(effect, plug, index);
  if (accepted) RequireLoaded(hostBuffer.get(), start, state, plug);
  RequireNormalizedParameters(effect);
  Require(RequireChunk(effect, plug, index == 0 ? 1 : 0) == state, "bank and program chunks agree");

  // Hand the state back, as a copy or through the plug-in's own pointer.
  void* own = nullptr;
  Dispatch(effect, effGetChunk, index, 0, &own);
  Bytes copy = state;
  void* again = (mode & 4) ? own : copy.data();
  Require(Dispatch(effect, effSetChunk, index, static_cast<VstIntPtr>(state.size()), again) == 1,
          "effSetChunk takes back what effGetChunk gave");
  Require(RequireChunk(effect, plug, index) == state,
          "setting the state again restores it exactly");

  RequireRefusals(effect, plug, index, state);
  return 0;
}

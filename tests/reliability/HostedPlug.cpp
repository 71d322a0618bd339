#include "tests/reliability/HostedPlug.h"

#include "core/IStateChunk.h"
#include "tests/support/DoubleBits.h"
#include "tests/support/VelmarraEntry.h"
#include "vst/IPlugVST.h"

#include <cstring>

namespace
{

ChunkKind KindOf(bool bank)
{
  return bank ? ChunkKind::Bank : ChunkKind::Program;
}

void PutLittleEndian(Bytes& bytes, std::uint64_t bits, int count)
{
  for (int i = 0; i < count; ++i) bytes.push_back(std::uint8_t(bits >> (8 * i)));
}

} // namespace

HostedPlug::HostedPlug(Start start, int blockSize, float sampleRate) : plugin(CreateVelmarra())
{
  if (start == Start::Constructed) return;
  plugin->Prepare(sampleRate, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

void HostedPlug::Close()
{
  plugin.reset();
}

IGraphicsLice& HostedPlug::Editor() const
{
  return *dynamic_cast<IGraphicsLice*>(IPlugVST::FromEffect(Effect())->Editor());
}

VstIntPtr HostedPlug::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt)
{
  return plugin->Dispatch(opcode, index, value, ptr, opt);
}

float HostedPlug::Get(int index)
{
  return plugin->GetParameter(index);
}

void HostedPlug::Set(int index, float normalized)
{
  plugin->SetParameter(index, normalized);
}

std::string HostedPlug::Display(int index)
{
  char text[256];
  std::memset(text, 0x7F, sizeof text);
  text[sizeof text - 1] = '\0';
  Dispatch(effGetParamDisplay, index, 0, text);
  return text;
}

Bytes HostedPlug::GetChunk(bool bank)
{
  return plugin->GetChunk(KindOf(bank));
}

VstIntPtr HostedPlug::SetChunk(bool bank, const Bytes& bytes)
{
  return plugin->SetChunk(KindOf(bank), bytes);
}

std::vector<double> HostedPlug::Values()
{
  return ValuesOf(GetChunk(false));
}

int AutomationOutOfRange(const HostContext& host)
{
  int count = 0;
  for (const HostCall& call : host.Calls(audioMasterAutomate))
    if (!(call.opt >= 0.0f && call.opt <= 1.0f)) ++count;
  return count;
}

Bytes ChunkOf(const std::vector<double>& values)
{
  Bytes bytes;
  PutLittleEndian(bytes, std::uint32_t(kStateChunkMagic), 4);
  PutLittleEndian(bytes, std::uint32_t(kStateChunkVersion), 4);
  for (double v : values) PutLittleEndian(bytes, Bits(v), 8);
  return bytes;
}

std::vector<double> ValuesOf(const Bytes& chunk)
{
  std::vector<double> values;
  for (size_t pos = kStateChunkHeaderSize; pos + 8 <= chunk.size(); pos += 8)
  {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t(chunk[pos + i]) << (8 * i);
    values.push_back(FromBits(bits));
  }
  return values;
}

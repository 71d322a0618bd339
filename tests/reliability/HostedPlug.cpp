#include "tests/reliability/HostedPlug.h"

#include <cstring>

HostCalls hostCalls;

void HostCalls::Reset()
{
  automate = 0;
  automateOutOfRange = 0;
  beginEdit = 0;
  endEdit = 0;
}

namespace
{

VstIntPtr CountingHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float opt)
{
  switch (opcode)
  {
    case audioMasterAutomate:
      ++hostCalls.automate;
      if (!(opt >= 0.0f && opt <= 1.0f)) ++hostCalls.automateOutOfRange;
      break;
    case audioMasterBeginEdit: ++hostCalls.beginEdit; break;
    case audioMasterEndEdit: ++hostCalls.endEdit; break;
    default: break;
  }
  return 0;
}

void PutLittleEndian(Bytes& bytes, std::uint64_t bits, int count)
{
  for (int i = 0; i < count; ++i) bytes.push_back(std::uint8_t(bits >> (8 * i)));
}

} // namespace

HostedPlug::HostedPlug(Start start, int blockSize, float sampleRate)
  : effect((new velmarra(CountingHost))->Effect())
{
  if (start == Start::Constructed) return;
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

HostedPlug::~HostedPlug()
{
  Close();
}

void HostedPlug::Close()
{
  if (!effect) return;
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  effect = nullptr;
}

IGraphicsLice& HostedPlug::Editor() const
{
  return *dynamic_cast<IGraphicsLice*>(IPlugVST::FromEffect(effect)->Editor());
}

VstIntPtr HostedPlug::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt)
{
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

float HostedPlug::Get(int index)
{
  return effect->getParameter(effect, index);
}

void HostedPlug::Set(int index, float normalized)
{
  effect->setParameter(effect, index, normalized);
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
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effGetChunk, bank ? 0 : 1, 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return Bytes(bytes, bytes + size);
}

VstIntPtr HostedPlug::SetChunk(bool bank, const Bytes& bytes)
{
  return Dispatch(effSetChunk, bank ? 0 : 1, static_cast<VstIntPtr>(bytes.size()),
                  const_cast<std::uint8_t*>(bytes.data()));
}

std::vector<double> HostedPlug::Values()
{
  return ValuesOf(GetChunk(false));
}

Bytes ChunkOf(const std::vector<double>& values)
{
  Bytes bytes;
  PutLittleEndian(bytes, 0x70666674, 4);
  PutLittleEndian(bytes, 0x10000, 4);
  for (double v : values)
  {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutLittleEndian(bytes, bits, 8);
  }
  return bytes;
}

std::vector<double> ValuesOf(const Bytes& chunk)
{
  std::vector<double> values;
  for (size_t pos = 8; pos + 8 <= chunk.size(); pos += 8)
  {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t(chunk[pos + i]) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
  }
  return values;
}

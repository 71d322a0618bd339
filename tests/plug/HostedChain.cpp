#include "tests/plug/HostedChain.h"

#include <cstdint>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace
{

template <class T>
void Put(std::vector<uint8_t>& bytes, T value)
{
  const size_t at = bytes.size();
  bytes.resize(at + sizeof value);
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

template <class Sample>
std::vector<Sample*> Pointers(std::vector<std::vector<Sample>>& channels)
{
  std::vector<Sample*> pointers;
  for (auto& channel : channels) pointers.push_back(channel.data());
  return pointers;
}

// Small values down to subnormal, on both sides of 2^-26, below which the
// sine of a value rounds to the value itself.
const double kTiny[] = {1e-310,  -2.5e-320, -0.0, 1e-9, -0x1.fffffffffffffp-27,
                        0x1p-26, -3e-8,     2e-6};

} // namespace

HostedChain::HostedChain(double sampleRate, int blockSize)
  : effect((new velmarra(nullptr))->Effect())
{
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

HostedChain::~HostedChain()
{
  Dispatch(effClose);
}

VstIntPtr HostedChain::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt)
{
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void HostedChain::Load(const ChainSettings& settings)
{
  std::vector<uint8_t> chunk;
  Put<int32_t>(chunk, 0x70666674);
  Put<int32_t>(chunk, 0x10000);
  for (double value : settings) Put(chunk, value);
  ASSERT_EQ(Dispatch(effSetChunk, 1, static_cast<VstIntPtr>(chunk.size()), chunk.data()), 1);
}

void HostedChain::Arrange(int inputs, int outputs)
{
  VstSpeakerArrangement in{}, out{};
  in.numChannels = inputs;
  out.numChannels = outputs;
  ASSERT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
}

Channels HostedChain::Process(Entry entry, const Channels& input, int outputs)
{
  const int frames = input.empty() ? 0 : static_cast<int>(input[0].size());
  if (entry == Entry::Double)
  {
    Channels in = input;
    Channels out(outputs, std::vector<double>(frames, kUntouched));
    effect->processDoubleReplacing(effect, Pointers(in).data(), Pointers(out).data(), frames);
    return out;
  }
  std::vector<std::vector<float>> in;
  for (const auto& channel : input) in.emplace_back(channel.begin(), channel.end());
  const float start = entry == Entry::Adding ? kAddingBase : static_cast<float>(kUntouched);
  std::vector<std::vector<float>> out(outputs, std::vector<float>(frames, start));
  auto* process = entry == Entry::Adding ? effect->process : effect->processReplacing;
  process(effect, Pointers(in).data(), Pointers(out).data(), frames);
  Channels result;
  for (const auto& channel : out) result.emplace_back(channel.begin(), channel.end());
  return result;
}

Channels Expected(PlainChain& chain, Entry entry, const Channels& input)
{
  Channels out = input;
  const size_t frames = input.empty() ? 0 : input[0].size();
  for (size_t i = 0; i < frames; ++i)
  {
    for (size_t c = 0; c < input.size(); ++c)
    {
      double& y = out[c][i];
      if (entry == Entry::Double)
      {
        y = chain.Frame(static_cast<int>(c), y);
        continue;
      }
      const double y32 = static_cast<float>(y);
      const float rounded = static_cast<float>(chain.Frame(static_cast<int>(c), y32));
      y = entry == Entry::Adding ? HostedChain::kAddingBase + rounded : rounded;
    }
  }
  return out;
}

Channels TestSignal(int frames, int channels)
{
  Channels signal(channels, std::vector<double>(frames));
  for (int c = 0; c < channels; ++c)
  {
    for (int i = 0; i < frames; ++i)
    {
      double x = 0.6 * std::sin(0.031 * (c + 1) * i) + 0.35 * std::sin(0.77 * i + c);
      if (i % 97 == 13) x = (c ? -1.0 : 1.0) * (1.2 + 0.01 * (i % 7));
      if (i % 89 == 41) x = kTiny[(i / 89 + c) % (sizeof kTiny / sizeof kTiny[0])];
      signal[c][i] = x;
    }
  }
  return signal;
}

#include "tests/plug/HostedChain.h"

#include "tests/support/ChannelBuffers.h"
#include "tests/support/EffectSetup.h"
#include "tests/support/VelmarraEntry.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

namespace
{

// Small values down to subnormal, on both sides of 2^-26, below which the
// sine of a value rounds to the value itself.
const double kTiny[] = {1e-310,  -2.5e-320, -0.0, 1e-9, -0x1.fffffffffffffp-27,
                        0x1p-26, -3e-8,     2e-6};

} // namespace

HostedChain::HostedChain(double sampleRate, int blockSize) : plugin(CreateVelmarra())
{
  plugin->Prepare(sampleRate, blockSize);
  plugin->SetMainsOn(true);
}

VstIntPtr HostedChain::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt)
{
  return plugin->Dispatch(opcode, index, value, ptr, opt);
}

void HostedChain::Load(const ChainSettings& settings)
{
  ASSERT_TRUE(LoadParameterChunk(*plugin, settings.data(), static_cast<int>(settings.size())));
}

void HostedChain::Arrange(int inputs, int outputs)
{
  ASSERT_TRUE(ArrangeSpeakers(*plugin, inputs, outputs));
}

Channels HostedChain::Process(ProcessEntry entry, const Channels& input, int outputs)
{
  const int frames = input.empty() ? 0 : static_cast<int>(input[0].size());
  if (entry == ProcessEntry::Double)
  {
    ChannelBuffers<double> in(input);
    ChannelBuffers<double> out(outputs, frames, kUntouched);
    plugin->ProcessDoubleReplacing(in.Arrays(), out.Arrays(), frames);
    return out.Values();
  }
  ChannelBuffers<float> in(input);
  ChannelBuffers<float> out(outputs, frames,
                            entry == ProcessEntry::Adding ? kAddingBase : kUntouched);
  if (entry == ProcessEntry::Adding)
    plugin->Process(in.Arrays(), out.Arrays(), frames);
  else
    plugin->ProcessReplacing(in.Arrays(), out.Arrays(), frames);
  return out.Values();
}

Channels Expected(PlainChain& chain, ProcessEntry entry, const Channels& input)
{
  Channels out = input;
  const size_t frames = input.empty() ? 0 : input[0].size();
  for (size_t i = 0; i < frames; ++i)
  {
    for (size_t c = 0; c < input.size(); ++c)
    {
      double& y = out[c][i];
      if (entry == ProcessEntry::Double)
      {
        y = chain.Frame(static_cast<int>(c), y);
        continue;
      }
      const double y32 = static_cast<float>(y);
      const float rounded = static_cast<float>(chain.Frame(static_cast<int>(c), y32));
      y = entry == ProcessEntry::Adding ? HostedChain::kAddingBase + rounded : rounded;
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

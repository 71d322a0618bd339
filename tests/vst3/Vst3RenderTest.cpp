// Renders through the VST3 bundle against the VST 2.4 module: the same
// settings give the same bits in every configuration, and a change timed
// within a block takes effect at its sample.
#include "tests/support/ChannelBuffers.h"
#include "tests/support/RenderConfigurations.h"
#include "tests/vst3/BothFormats.h"

#include <cmath>
#include <cstring>

namespace
{

using namespace render_configurations;

constexpr double kRate = 48000;
constexpr int kBlock = 512;
constexpr int kBlocks = 3;

template <class SampleType>
void FillBlock(ChannelBuffers<SampleType>& in, uint32_t& state, int block)
{
  for (size_t c = 0; c < in.samples.size(); ++c)
    for (int i = 0; i < kBlock; ++i)
      in.samples[c][i] = static_cast<SampleType>(Sample(state, int64_t(block) * kBlock + i));
}

template <class SampleType>
bool ProcessOne(HostedPlugin& plugin, ChannelBuffers<SampleType>& in,
                ChannelBuffers<SampleType>& out, const HostedChange* changes = nullptr,
                int count = 0)
{
  if constexpr (sizeof(SampleType) == sizeof(float))
    return plugin.ProcessFloat(in.Arrays(), out.Arrays(), kBlock, changes, count);
  else
    return plugin.ProcessDouble(in.Arrays(), out.Arrays(), kBlock, changes, count);
}

// Three blocks of the fixed input, every output byte in order.
template <class SampleType>
std::vector<uint8_t> Render(HostedPlugin& plugin, int channels, uint32_t seed)
{
  ChannelBuffers<SampleType> in(channels, kBlock), out(channels, kBlock);
  std::vector<uint8_t> bytes;
  uint32_t state = seed;
  for (int block = 0; block < kBlocks; ++block)
  {
    FillBlock(in, state, block);
    EXPECT_TRUE(ProcessOne(plugin, in, out));
    for (int c = 0; c < channels; ++c)
    {
      const auto* first = reinterpret_cast<const uint8_t*>(out.samples[c].data());
      bytes.insert(bytes.end(), first, first + kBlock * sizeof(SampleType));
    }
  }
  return bytes;
}

class Vst3Render : public BothFormats
{
protected:
  template <class SampleType>
  void ExpectSameRenders(int configuration, int channels)
  {
    const Settings settings = ConfigurationSettings(configuration);
    const std::vector<uint8_t> chunk = ChunkOf(settings.data());
    auto vst2 = NewVst2();
    auto vst3 = NewVst3();
    ASSERT_TRUE(vst2->Start(kRate, kBlock, channels) && vst2->LoadStateBytes(chunk));
    ASSERT_TRUE(vst3->Start(kRate, kBlock, channels) && vst3->LoadStateBytes(chunk));
    const uint32_t seed = 7u + uint32_t(configuration);
    EXPECT_TRUE(Render<SampleType>(*vst2, channels, seed) ==
                Render<SampleType>(*vst3, channels, seed))
        << "configuration " << configuration << ", " << channels << " channels, "
        << sizeof(SampleType) * 8 << "-bit samples";
  }
};

TEST_F(Vst3Render, EqualsVst2InEveryConfigurationFloatAndDouble)
{
  for (int configuration = 0; configuration < kCount; ++configuration)
    for (int channels : {1, 2})
    {
      ExpectSameRenders<float>(configuration, channels);
      ExpectSameRenders<double>(configuration, channels);
    }
}

// The values set through each format's own parameter entry, the float a
// VST 2.4 host sends and the same value as VST3's double.
TEST_F(Vst3Render, EqualsVst2WithValuesSetAsNormalised)
{
  for (int configuration : {0x01, 0x02, 0x0C, 0x30, 0x40, 0x7F})
  {
    const Settings settings = ConfigurationSettings(configuration);
    auto vst2 = NewVst2();
    auto vst3 = NewVst3();
    ASSERT_TRUE(vst2->Start(kRate, kBlock, 2) && vst3->Start(kRate, kBlock, 2));
    for (int p = 0; p < ParamCount; ++p)
    {
      const float value = NormalizedFloat(p, settings[p]);
      vst2->SetNormalizedValue(p, value);
      vst3->SetNormalizedValue(p, static_cast<double>(value));
    }
    EXPECT_TRUE(Render<float>(*vst2, 2, 11) == Render<float>(*vst3, 2, 11))
        << "configuration " << configuration;
  }
}

// A change at offset k within one VST3 block equals two VST 2.4 blocks split
// at k with setParameter between them; the frames before k are those of a
// block without the change.
TEST_F(Vst3Render, ChangesWithinABlockTakeEffectAtTheirSample)
{
  const Settings settings = ConfigurationSettings(0x3F);
  const std::vector<uint8_t> chunk = ChunkOf(settings.data());
  const HostedChange changes[] = {
      {137, ParamLowShelfLevel, NormalizedFloat(ParamLowShelfLevel, -14.5)},
      {137, ParamHpf, 0.2f},
      {300, ParamGain, NormalizedFloat(ParamGain, 6.0)},
      {511, ParamOversample, 1.0f},
  };
  for (int channels : {1, 2})
  {
    auto vst2 = NewVst2();
    auto vst3 = NewVst3();
    auto unchanged = NewVst3();
    for (HostedPlugin* plugin :
         {static_cast<HostedPlugin*>(vst2.get()), static_cast<HostedPlugin*>(vst3.get()),
          static_cast<HostedPlugin*>(unchanged.get())})
      ASSERT_TRUE(plugin->Start(kRate, kBlock, channels) && plugin->LoadStateBytes(chunk));
    ChannelBuffers<float> in(channels, kBlock), split(channels, kBlock), timed(channels, kBlock),
        plain(channels, kBlock);
    uint32_t state = 3;
    for (int block = 0; block < 2; ++block)
    {
      FillBlock(in, state, block);
      const int count = block == 1 ? 4 : 0;
      ASSERT_TRUE(ProcessOne(*vst2, in, split, changes, count));
      ASSERT_TRUE(ProcessOne(*vst3, in, timed, changes, count));
      ASSERT_TRUE(ProcessOne(*unchanged, in, plain));
      for (int c = 0; c < channels; ++c)
        EXPECT_EQ(0, std::memcmp(split.samples[c].data(), timed.samples[c].data(),
                                 kBlock * sizeof(float)))
            << "block " << block << ", channel " << c;
    }
    for (int c = 0; c < channels; ++c)
    {
      EXPECT_EQ(0,
                std::memcmp(plain.samples[c].data(), timed.samples[c].data(), 137 * sizeof(float)));
      EXPECT_NE(plain.samples[c][137], timed.samples[c][137]);
    }
  }
}

// A block with no frames carries only changes: they apply, and the next
// block sounds with them.
TEST_F(Vst3Render, BlockOfNoFramesAppliesItsChanges)
{
  auto vst2 = NewVst2();
  auto vst3 = NewVst3();
  ASSERT_TRUE(vst2->Start(kRate, kBlock, 2) && vst3->Start(kRate, kBlock, 2));
  const HostedChange change{0, ParamMid1Level, NormalizedFloat(ParamMid1Level, 11.0)};
  vst2->SetNormalizedValue(change.paramIndex, change.normalizedValue);
  ASSERT_TRUE(vst3->ProcessFloat(nullptr, nullptr, 0, &change, 1));
  EXPECT_TRUE(Render<float>(*vst2, 2, 5) == Render<float>(*vst3, 2, 5));
}

// Odd and extreme rates, with every section on and corners above Nyquist:
// the design stays finite, and so does the sound.
TEST_F(Vst3Render, EveryPositiveRateGivesFiniteOutput)
{
  const std::vector<uint8_t> chunk = ChunkOf(ConfigurationSettings(kCount - 1).data());
  for (double rate : {1234.5678, 12345.678, 22050.0, 384000.0, 1234567.8})
  {
    auto vst3 = NewVst3();
    ASSERT_TRUE(vst3->Start(rate, kBlock, 2) && vst3->LoadStateBytes(chunk)) << rate;
    ChannelBuffers<float> in(2, kBlock), out(2, kBlock);
    in.FillTones();
    for (int block = 0; block < 4; ++block)
    {
      ASSERT_TRUE(vst3->ProcessFloat(in.Arrays(), out.Arrays(), kBlock));
      for (const auto& channel : out.samples)
        for (float sample : channel) ASSERT_TRUE(std::isfinite(sample)) << rate;
    }
  }
}

// Two instances in one process share nothing: what one is told, the other
// neither hears nor sounds.
TEST_F(Vst3Render, InstancesShareNothing)
{
  auto first = NewVst3();
  auto second = NewVst3();
  auto reference = NewVst3();
  for (Vst3Plugin* plugin : {first.get(), second.get(), reference.get()})
    ASSERT_TRUE(plugin->Start(kRate, kBlock, 2));
  first->SetNormalizedValue(ParamGain, 0.1);
  first->SelectProgram(6);
  ASSERT_TRUE(first->ProcessFloat(nullptr, nullptr, 0));
  EXPECT_EQ(reference->SaveStateBytes(), second->SaveStateBytes());
  EXPECT_EQ(reference->NormalizedValue(ParamGain), second->NormalizedValue(ParamGain));
  EXPECT_EQ(reference->ProgramNameAt(6), second->ProgramNameAt(6));
  EXPECT_NE(reference->ProgramNameAt(6), first->ProgramNameAt(6));
  EXPECT_TRUE(Render<float>(*reference, 2, 9) == Render<float>(*second, 2, 9));
}

} // namespace

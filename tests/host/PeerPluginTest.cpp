// Our declarations and host against a plug-in built by others from their
// own declarations: if a field or opcode were off, names, values or audio
// would come out wrong here.
#include "host/BlockRenderer.h"
#include "host/ParameterSearch.h"
#include "tests/host/PeerPlugin.h"
#include "host/VstPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 256;
constexpr double kPi = 3.14159265358979323846;

class PeerPlugin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!PeerPluginInstalled()) GTEST_SKIP() << PeerPluginMissing();
    std::string error;
    plugin = VstPlugin::Load(kPeerPlugin, error);
    ASSERT_TRUE(plugin) << error;
    plugin->Prepare(kSampleRate, kBlockSize);
  }

  // Interleaved stereo sine, the same on both channels.
  static std::vector<double> Sine(double frequency, double amplitude, std::size_t frames)
  {
    std::vector<double> samples(2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
      samples[2 * i] = samples[2 * i + 1] =
          amplitude * std::sin(2 * kPi * frequency * double(i) / kSampleRate);
    return samples;
  }

  static double Rms(const std::vector<double>& samples, std::size_t from)
  {
    double sum = 0;
    for (std::size_t i = from; i < samples.size(); ++i) sum += samples[i] * samples[i];
    return std::sqrt(sum / double(samples.size() - from));
  }

  // The level of the rendered sine relative to the input, in dB, measured
  // over the second half so that the filters have settled.
  double GainOfSineInDb()
  {
    std::vector<double> in = Sine(1000.0, 0.5, 9600), out(in.size());
    BlockRenderer renderer(*plugin, kBlockSize, Precision::Single);
    plugin->SetMainsOn(true);
    EXPECT_TRUE(renderer.Render(in.data(), 2, out.data(), in.size() / 2));
    plugin->SetMainsOn(false);
    for (double sample : out) EXPECT_TRUE(std::isfinite(sample));
    return 20 * std::log10(Rms(out, out.size() / 2) / Rms(in, in.size() / 2));
  }

  std::unique_ptr<VstPlugin> plugin;
};

} // namespace

TEST_F(PeerPlugin, DescribesItselfAndItsParametersSanely)
{
  EXPECT_EQ(plugin->Effect().magic, kEffectMagic);
  EXPECT_EQ(plugin->NumInputs(), 2);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  EXPECT_TRUE(plugin->HasFlag(effFlagsCanReplacing));
  EXPECT_EQ(plugin->VstVersion(), 2400);
  EXPECT_FALSE(plugin->EffectName().empty());
  ASSERT_GT(plugin->NumParams(), 0);
  for (int i = 0; i < plugin->NumParams(); ++i)
  {
    EXPECT_FALSE(plugin->ParameterName(i).empty()) << i;
    EXPECT_FALSE(plugin->ParameterDisplay(i).empty()) << i;
    float value = plugin->GetParameter(i);
    EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << i << ": " << value;
  }
}

TEST_F(PeerPlugin, ShowsWhatItIsSetTo)
{
  ParameterSearch search(*plugin);
  int index = search.FindParameter("Low");
  ASSERT_GE(index, 0);
  std::string before = plugin->ParameterDisplay(index);
  plugin->SetParameter(index, 1.0f);
  EXPECT_NE(plugin->ParameterDisplay(index), before);
  EXPECT_EQ(plugin->GetParameter(index), 1.0f);
}

TEST_F(PeerPlugin, PassesASineAtDefaultSettingsAndHalvesItAtMinusSixDecibels)
{
  EXPECT_NEAR(GainOfSineInDb(), 0.0, 0.5);

  ParameterSearch search(*plugin);
  int master = search.FindParameter("Master");
  ASSERT_GE(master, 0);
  std::optional<float> value = search.FindValue(master, "-6 dB");
  ASSERT_TRUE(value);
  plugin->SetParameter(master, *value);
  EXPECT_NEAR(GainOfSineInDb(), -6.0, 0.5);
}

// Samples no sound should hold — NaN, infinities, 1e30, subnormals — fed to
// every process entry of the loaded module at its defaults, with every band
// working and with oversampling: whatever they do to the samples they are
// in, the output is finite again from the next finite input on, and the
// silence after them dies away.
#include "tests/lifecycle/HostBlock.h"
#include "host/ParameterSearch.h"
#include "host/VstPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace
{

constexpr int kBlockSize = 512;
constexpr double kSampleRate = 44100.0;
// Each hostile value fills a run of frames on both channels, followed by
// noise.
constexpr int kRun = 8;
constexpr int kStride = 32;
constexpr int kSilenceSeconds = 20;

struct Hostile
{
  const char* name;
  double value;
};

const Hostile kHostile[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"-NaN", -std::numeric_limits<double>::quiet_NaN()},
    {"+inf", std::numeric_limits<double>::infinity()},
    {"-inf", -std::numeric_limits<double>::infinity()},
    {"1e30", 1e30},
    {"-1e30", -1e30},
    {"float subnormal", 1e-40},
    {"double subnormal", 5e-324},
    {"negative double subnormal", -1e-310},
};

struct Setting
{
  const char* name;
  // Parameter names and the value texts to select.
  std::vector<std::pair<const char*, const char*>> values;
};

const std::vector<std::pair<const char*, const char*>> kAllBands = {
    {"HPF", "30 Hz"},     {"LoShelf Level", "20"}, {"MF Level 1", "-20"},
    {"MF Level 2", "20"}, {"HiShelf Level", "20"}, {"Gain", "10"},
};

std::vector<std::pair<const char*, const char*>>
WithOversampling(std::vector<std::pair<const char*, const char*>> values)
{
  values.push_back({"Oversample", "On"});
  return values;
}

const Setting kSettings[] = {
    {"Defaults", {}},
    {"AllBands", kAllBands},
    {"AllBandsOversampled", WithOversampling(kAllBands)},
};

void PlaceHostileRuns(HostBlock& block)
{
  for (int k = 0; k < int(std::size(kHostile)); ++k)
    for (int i = k * kStride; i < k * kStride + kRun; ++i)
      for (int c = 0; c < HostBlock::kChannels; ++c) block.SetInput(c, i, kHostile[k].value);
}

} // namespace

class HostileSamples : public ::testing::TestWithParam<std::tuple<int, ProcessEntry>>
{
protected:
  void SetUp() override
  {
    std::string error;
    plug = VstPlugin::Load(ORVEL_MODULE_PATH, error);
    ASSERT_TRUE(plug) << error;
    plug->Prepare(kSampleRate, kBlockSize);
    ParameterSearch search(*plug);
    for (const auto& [name, text] : kSettings[std::get<0>(GetParam())].values)
    {
      const int index = search.FindParameter(name);
      ASSERT_GE(index, 0) << name;
      const std::optional<float> value = search.FindValue(index, text);
      ASSERT_TRUE(value) << name << " " << text;
      plug->SetParameter(index, *value);
    }
    plug->SetMainsOn(true);
  }

  ProcessEntry Entry() const { return std::get<1>(GetParam()); }

  // Runs blocks of noise; false at the first that is not finite.
  bool NoiseStaysFinite(int blocks)
  {
    for (int b = 0; b < blocks; ++b)
    {
      block.FillNoise(rng);
      EXPECT_TRUE(block.Run(*plug, Entry()));
      if (!block.OutputFinite()) return false;
    }
    return true;
  }

  std::unique_ptr<VstPlugin> plug;
  HostBlock block{kBlockSize};
  std::mt19937 rng{7};
};

TEST_P(HostileSamples, OutputIsFiniteForEveryFiniteInputAndSilenceDiesAway)
{
  ASSERT_TRUE(NoiseStaysFinite(4));

  block.FillNoise(rng);
  PlaceHostileRuns(block);
  ASSERT_TRUE(block.Run(*plug, Entry()));
  // A sample that is not a number may stay one where no filter runs (the
  // defaults pass the input through); nothing may carry it further.
  int nonFiniteKept = 0;
  double largest = 0.0;
  for (int c = 0; c < HostBlock::kChannels; ++c)
    for (int i = 0; i < kBlockSize; ++i)
    {
      const double in = block.Input(c, i, Entry());
      const double out = block.Output(c, i);
      if (!std::isfinite(in))
      {
        nonFiniteKept += !std::isfinite(out);
        continue;
      }
      largest = std::max(largest, std::fabs(out));
      EXPECT_TRUE(std::isfinite(out))
          << "channel " << c << " frame " << i << ": input " << in << " gave " << out << " (run of "
          << kHostile[i / kStride].name << ")";
    }
  std::printf(
      "non-finite inputs that came out non-finite: %d of %d; largest finite-input output %g\n",
      nonFiniteKept, 4 * kRun * HostBlock::kChannels, largest);
  EXPECT_TRUE(NoiseStaysFinite(4)) << "noise after the hostile block";

  // Silence: finite throughout, and once every history has decayed into the
  // subnormal range and been flushed, exactly zero.
  block.FillSilence();
  const int silentBlocks = kSilenceSeconds * int(kSampleRate) / kBlockSize;
  long long lastNonZero = -1;
  double largestAtEnd = 0.0;
  for (int b = 0; b < silentBlocks; ++b)
  {
    ASSERT_TRUE(block.Run(*plug, Entry()));
    ASSERT_TRUE(block.OutputFinite()) << "silent block " << b;
    for (int c = 0; c < HostBlock::kChannels; ++c)
      for (int i = 0; i < kBlockSize; ++i)
      {
        const double out = block.Output(c, i);
        if (out != 0.0) lastNonZero = static_cast<long long>(b) * kBlockSize + i;
        if (b == silentBlocks - 1) largestAtEnd = std::max(largestAtEnd, std::fabs(out));
      }
  }
  std::printf("silence: last non-zero output at %.3f s\n", double(lastNonZero + 1) / kSampleRate);
  EXPECT_EQ(largestAtEnd, 0.0) << "after " << kSilenceSeconds << " s of silence";
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, HostileSamples,
                         ::testing::Combine(::testing::Range(0, int(std::size(kSettings))),
                                            ::testing::ValuesIn(kProcessEntries)),
                         [](const ::testing::TestParamInfo<HostileSamples::ParamType>& test)
                         {
                           return std::string(kSettings[std::get<0>(test.param)].name) + "_" +
                                  NameOf(std::get<1>(test.param));
                         });

#include "tests/plug/HostedChain.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

using namespace plain;

namespace
{

// Every band in use, away from its default frequency, cuts and boosts mixed.
ChainSettings AllBands()
{
  ChainSettings s = DefaultSettings();
  s[ParamHpf] = 1;
  s[ParamLowShelfFreq] = 3;
  s[ParamLowShelfLevel] = 9.5;
  s[ParamMid1Freq] = 4;
  s[ParamMid1Level] = -12;
  s[ParamMid2Freq] = 5;
  s[ParamMid2Level] = 4.3;
  s[ParamHighShelfLevel] = -7.1;
  s[ParamGain] = -5;
  return s;
}

ChainSettings Oversampled(ChainSettings s)
{
  s[ParamOversample] = 1;
  return s;
}

void ExpectSameBits(const Channels& actual, const Channels& expected, const std::string& what)
{
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t c = 0; c < expected.size(); ++c)
    for (size_t i = 0; i < expected[c].size(); ++i)
      ASSERT_EQ(actual[c][i], expected[c][i]) << what << ", channel " << c << ", frame " << i;
}

// The plug-in and the plain chain fed the same blocks, compared bit for bit.
struct Twins
{
  explicit Twins(const ChainSettings& values, double rate = 44100, int blockSize = 1024)
    : host(rate, blockSize), settings(values)
  {
    host.Load(settings);
    plain.Design(settings, rate);
  }

  // The input's channels against the same number of output channels.
  void Run(ProcessEntry entry, const Channels& input, const std::string& what)
  {
    const Channels expected = Expected(plain, entry, input);
    Channels actual = host.Process(entry, input, 2);
    actual.resize(input.size());
    ExpectSameBits(actual, expected, what);
  }

  HostedChain host;
  PlainChain plain;
  ChainSettings settings;
};

} // namespace

TEST(ChainNumbers, OutputStageGivesTheListedGainsAndSineAmounts)
{
  struct Row
  {
    const char* what;
    bool set;
    float normalizedGain;
    double gainLinear;
    double amount;
  };
  const Row rows[] = {
      {"0 dB, the default", false, 0.0f, 1.0, 0.01},
      {"-20 dB", true, 0.0f, 0.10000000000000456, 0.3433333333333333},
      {"+10 dB", true, 1.0f, 3.162277660168307, 0.17666666666666667},
  };
  // Also tiny values down to subnormal, on both sides of where the sine of a
  // value rounds to the value itself.
  const Channels input = {
      {0.5, -0.3, 0.0, 1.0, 2.5, 1e6, -1.0, -4.0, 1e-3, 1e-310, 0x1p-26, -3e-8, 2e-6},
      {-0.5, 0.3, 1e-9, -1.0, -2.5, -1e6, 1.0, 4.0, -1e-3, -0.0, -1.4e-8, 3e-8, -0x1p-27}};
  for (const Row& row : rows)
  {
    HostedChain host;
    if (row.set) host.Effect()->setParameter(host.Effect(), ParamGain, row.normalizedGain);
    const Channels out = host.Process(ProcessEntry::Double, input);
    for (size_t c = 0; c < 2; ++c)
      for (size_t i = 0; i < input[c].size(); ++i)
      {
        const double x = input[c][i];
        EXPECT_EQ(out[c][i], row.gainLinear * x + row.amount * PlainSine(x))
            << row.what << ", input " << x;
      }
  }
  HostedChain atDefaults;
  EXPECT_EQ(atDefaults.Process(ProcessEntry::Double, {{0.5}, {0.0}}),
            (Channels{{0.5047942553860421}, {0.0}}));
}

TEST(ChainNumbers, EachBandAddsItsSineAmountBeforeItFilters)
{
  struct Row
  {
    const char* what;
    EqParam param;
    double value;
    BiquadShape shape;
    double hz, q, gainDb;
    double amount; // times the sine term, added before the section
  };
  const Row rows[] = {
      {"low shelf -6 dB subtracts", ParamLowShelfLevel, -6, BiquadShape::LowShelf, 35, 1, -6, -0.1},
      {"low shelf +6 dB adds", ParamLowShelfLevel, 6, BiquadShape::LowShelf, 35, 1, 6, 0.1},
      {"high shelf -6 dB adds", ParamHighShelfLevel, -6, BiquadShape::HighShelf, 12000,
       0.4472135954999579, -6, 0.1},
      {"mid 1 cut adds", ParamMid1Level, -6, BiquadShape::Peak, 240, 0.5, -6, 6 * 0.0125},
      {"mid 2 boost adds", ParamMid2Level, 10, BiquadShape::Peak, 2500, 0.5, 10, 10 * 0.0125},
      {"high-pass at 30 Hz adds nothing", ParamHpf, 1, BiquadShape::HighPass, 30,
       0.5916079783099616, 0, 0},
  };
  const Channels input = TestSignal(600);
  for (const Row& row : rows)
  {
    ChainSettings settings = DefaultSettings();
    settings[row.param] = row.value;
    HostedChain host;
    host.Load(settings);
    PlainBiquad section;
    section.Design(row.shape, row.hz * 6.283185307179586 / 44100, row.q, row.gainDb);
    const Channels out = host.Process(ProcessEntry::Double, input);
    for (size_t i = 0; i < input[0].size(); ++i)
      for (int c = 0; c < 2; ++c)
      {
        const double x = input[c][i];
        const double s = PlainSine(x);
        const double filtered = section.Step(c, row.amount == 0 ? x : x + row.amount * s);
        ASSERT_EQ(out[c][i], filtered + 0.01 * s) << row.what << ", frame " << i;
      }
  }
}

TEST(ChainReference, EveryEntryMatchesThePlainChainBitForBit)
{
  struct Config
  {
    const char* what;
    ChainSettings settings;
  };
  ChainSettings light = DefaultSettings();
  light[ParamHpf] = 3;
  light[ParamLowShelfFreq] = 2;
  light[ParamLowShelfLevel] = -6;
  light[ParamGain] = 3;
  const Config configs[] = {
      {"high-pass 80 Hz, low shelf -6 dB at 110 Hz, gain +3 dB", light},
      {"all bands", AllBands()},
      {"all bands oversampled", Oversampled(AllBands())},
      {"oversampled at the defaults", Oversampled(DefaultSettings())},
  };
  for (const Config& config : configs)
    for (ProcessEntry entry : kProcessEntries)
      for (int channels : {2, 1})
      {
        const std::string what = std::string(config.what) + ", " + NameOf(entry) +
                                 (channels == 2 ? ", stereo" : ", mono");
        // Longer than the block size, then a frame alone, then a short block.
        Twins twins(config.settings, 44100, 512);
        if (channels == 1) twins.host.Arrange(1, 2);
        for (int frames : {1500, 1, 37}) twins.Run(entry, TestSignal(frames, channels), what);
      }
}

TEST(ChainReference, ARateChangeRedesignsTheBandsAtOnce)
{
  Twins twins(AllBands());
  const Channels input = TestSignal(800);
  twins.Run(ProcessEntry::Double, input, "at 44100 Hz");
  twins.host.Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  twins.plain.Design(twins.settings, 48000);
  twins.Run(ProcessEntry::Double, input, "rate set to 48000 Hz: all five bands redesigned");
  twins.host.Dispatch(effSetBlockSize, 0, 300);
  twins.host.Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  twins.Run(ProcessEntry::Double, input, "block size and the same rate again");

  // The gain is -5 dB, which the host's 0.5 gives exactly: nothing changes.
  twins.host.Effect()->setParameter(twins.host.Effect(), ParamGain, 0.5f);
  twins.Run(ProcessEntry::Double, input, "a parameter change at 48000 Hz");

  twins.host.Effect()->setParameter(twins.host.Effect(), ParamOversample, 1.0f);
  twins.settings[ParamOversample] = 1;
  twins.plain.Design(twins.settings, 48000);
  twins.Run(ProcessEntry::Double, input, "oversampled: bands at 96000 Hz, two passes");
  twins.host.Dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
  twins.plain.Design(twins.settings, 44100);
  twins.Run(ProcessEntry::Double, input, "oversampled, back at 44100 Hz: bands at 88200 Hz");
}

// The usual opening order designs at 44.1 kHz before the host gives its own
// rate; the parameters must not have to move again for the bands to follow.
TEST(ChainReference, ARateSetAfterTheParametersSoundsAsOneSetBefore)
{
  for (const ChainSettings& settings : {AllBands(), Oversampled(AllBands())})
  {
    HostedChain movedLater(44100);
    movedLater.Load(settings);
    movedLater.Dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    HostedChain setFirst(96000);
    setFirst.Load(settings);
    const Channels input = TestSignal(3000);
    ExpectSameBits(movedLater.Process(ProcessEntry::Double, input),
                   setFirst.Process(ProcessEntry::Double, input),
                   settings[ParamOversample] ? "oversampled" : "single rate");
  }
}

TEST(ChainReference, SkippedSectionsResumeWithTheirHistory)
{
  Twins twins(Oversampled(AllBands()));
  const Channels input = TestSignal(700);
  twins.Run(ProcessEntry::Double, input, "everything running");

  ChainSettings sparse = twins.settings;
  sparse[ParamOversample] = 0;
  sparse[ParamHpf] = 0;
  sparse[ParamMid1Level] = 0;
  sparse[ParamHighShelfLevel] = 0;
  twins.host.Load(sparse);
  twins.plain.Design(sparse, 44100);
  twins.Run(ProcessEntry::Double, input, "oversampling, high-pass, mid 1 and high shelf skipped");

  twins.host.Load(twins.settings);
  twins.plain.Design(twins.settings, 44100);
  twins.Run(ProcessEntry::Double, input, "all back, each from the history it had");
}

TEST(ChainChannels, OneInputRunsChannelZeroAloneOnTheLeftHistory)
{
  Twins twins(AllBands());
  twins.Run(ProcessEntry::Double, TestSignal(400), "stereo before");

  const Channels mono = TestSignal(300, 1);
  twins.host.Arrange(1, 2);
  const Channels expected = Expected(twins.plain, ProcessEntry::Double, mono);
  const Channels out = twins.host.Process(ProcessEntry::Double, mono, 2);
  ExpectSameBits({out[0]}, expected, "one input, two outputs");
  EXPECT_EQ(out[1], std::vector<double>(300, HostedChain::kUntouched)) << "output 1 was written";

  twins.host.Arrange(1, 1);
  twins.Run(ProcessEntry::Double, mono, "one input, one output");
  twins.Run(ProcessEntry::Replacing, mono, "one input, one output, float");

  twins.host.Arrange(2, 2);
  twins.Run(ProcessEntry::Double, TestSignal(400), "stereo after");
}

namespace
{

// One call of the entry with this frame count on buffers of four frames.
void CallWithFrames(AEffect* effect, ProcessEntry entry, int frames, std::vector<float>& floats,
                    std::vector<double>& doubles)
{
  float* fIn[] = {floats.data(), floats.data()};
  float* fOut[] = {floats.data() + 4, floats.data() + 8};
  double* dIn[] = {doubles.data(), doubles.data()};
  double* dOut[] = {doubles.data() + 4, doubles.data() + 8};
  switch (entry)
  {
    case ProcessEntry::Replacing: effect->processReplacing(effect, fIn, fOut, frames); break;
    case ProcessEntry::Adding: effect->process(effect, fIn, fOut, frames); break;
    case ProcessEntry::Double: effect->processDoubleReplacing(effect, dIn, dOut, frames); break;
  }
}

} // namespace

TEST(ChainBlocks, EmptyBlocksWriteNothingAndMoveNoHistory)
{
  for (ProcessEntry entry : kProcessEntries)
    for (int frames : {0, -1, INT_MIN})
    {
      Twins twins(Oversampled(AllBands()));
      std::vector<float> floats(12, 0.5f);
      std::vector<double> doubles(12, 0.5);
      CallWithFrames(twins.host.Effect(), entry, frames, floats, doubles);
      EXPECT_EQ(floats, std::vector<float>(12, 0.5f)) << NameOf(entry) << ", " << frames;
      EXPECT_EQ(doubles, std::vector<double>(12, 0.5)) << NameOf(entry) << ", " << frames;
      twins.Run(entry, TestSignal(50), std::string("after an empty block of ") + NameOf(entry));
    }
}

namespace
{

// Parameters only ever hold values in range through the host; this places
// any value, to show what a lookup makes of it.
void Hold(IParameter* param, double value)
{
  const std::string name = param->Name();
  param->DefineContinuous(name.c_str(), value, param->Min(), param->Max(), param->Step(), "");
}

} // namespace

TEST(ChainTables, LookupsStayInsideTheirTablesWhateverTheParameterHolds)
{
  struct Table
  {
    EqParam param;
    int size;
  };
  const Table tables[] = {
      {ParamHpf, 6}, {ParamLowShelfFreq, 4}, {ParamMid1Freq, 6}, {ParamMid2Freq, 7}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Table& table : tables)
  {
    const double n = table.size;
    // Value held, and the entry it stands for: truncated, then the nearest end.
    const std::pair<double, int> rows[] = {
        {-1, 0},
        {-0.5, 0},
        {0.99, 0},
        {n - 1.01, table.size - 2},
        {n - 0.5, table.size - 1},
        {n, table.size - 1},
        {1e9, table.size - 1},
        {-1e9, 0},
        {1e300, table.size - 1},
        {-1e300, 0},
        {double(INT_MAX), table.size - 1},
        {double(INT_MIN), 0},
        {nan, 0},
        {inf, table.size - 1},
        {-inf, 0},
    };
    for (const auto& [held, entry] : rows)
    {
      Twins twins(AllBands());
      IPlugVST* plug = IPlugVST::FromEffect(twins.host.Effect());
      Hold(plug->Parameter(table.param), held);
      plug->OnParameterChanged(table.param);
      twins.settings[table.param] = entry;
      twins.plain.Design(twins.settings, 44100);
      twins.Run(ProcessEntry::Double, TestSignal(200),
                "parameter " + std::to_string(table.param) + " holding " + std::to_string(held));
    }
  }
}

TEST(ChainTables, OneSwitchAtOneHalfDecidesPassesAndBandRateAlike)
{
  // A stored value between Off and On (a state chunk may hold any) runs the
  // chain as the side of 0.5 it lies on: both the number of passes and the
  // rate of the bands follow it, never only one of them.
  const Channels input = TestSignal(600);
  for (const auto& [held, on] : {std::pair{0.3, false}, std::pair{0.7, true}})
  {
    HostedChain between;
    ChainSettings settings = AllBands();
    settings[ParamOversample] = held;
    between.Load(settings);
    HostedChain reference;
    reference.Load(on ? Oversampled(AllBands()) : AllBands());
    ExpectSameBits(between.Process(ProcessEntry::Double, input),
                   reference.Process(ProcessEntry::Double, input),
                   "oversample holding " + std::to_string(held));
  }
}

TEST(ChainNonFinite, OneBadSampleLeavesEveryLaterOutputFinite)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<const char*, ChainSettings> configs[] = {
      {"defaults", DefaultSettings()},
      {"all bands", AllBands()},
      {"all bands oversampled", Oversampled(AllBands())},
  };
  const int bad = 100;
  for (const auto& [name, settings] : configs)
    for (ProcessEntry entry : kProcessEntries)
      for (int channels : {2, 1})
        for (double value : {nan, inf, -inf})
        {
          const std::string what = std::string(name) + ", " + NameOf(entry) + ", " +
                                   std::to_string(channels) + " channel(s), " +
                                   std::to_string(value);
          Twins twins(settings);
          if (channels == 1) twins.host.Arrange(1, 2);
          Channels input = TestSignal(400, channels);
          for (auto& channel : input) channel[bad] = value;
          const Channels expected = Expected(twins.plain, entry, input);
          const Channels out = twins.host.Process(entry, input, 2);
          for (int c = 0; c < channels; ++c)
            for (int i = 0; i < 400; ++i)
            {
              if (i == bad) continue;
              ASSERT_TRUE(std::isfinite(out[c][i])) << what << ", frame " << i;
              ASSERT_EQ(out[c][i], expected[c][i]) << what << ", frame " << i;
            }
        }
}

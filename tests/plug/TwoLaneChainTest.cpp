// The two-lane kernel against the plain chain: the same bits for every
// combination of sections, in mono and in stereo, with and without
// oversampling, over block lengths that cut its chunks anywhere and inputs
// that a filter finds hard.
#include "math/SineTerm.h"
#include "plug/TwoLaneChain.h"
#include "plug/velmarra.h"
#include "tests/plug/PlainChain.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/DoubleBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include <xmmintrin.h>

namespace
{

// Normalised values that switch each section on; a section is off at its
// default (high-pass off, levels 0 dB, oversampling off).
struct Switch
{
  EqParam param;
  float on;
};
const Switch kSwitches[] = {
    {ParamHpf, 0.7f},        {ParamLowShelfLevel, 0.2f},  {ParamMid1Level, 0.85f},
    {ParamMid2Level, 0.35f}, {ParamHighShelfLevel, 0.9f}, {ParamGain, 0.15f},
    {ParamOversample, 1.0f},
};
constexpr int kConfigurations = 1 << 7;

// Block lengths around the kernel's chunk, in frames at one pass and at two.
constexpr int kChunk = TwoLaneChain::kChunkEntries;
constexpr int kHalfChunk = kChunk / 2;
const int kBlocks[] = {1, kHalfChunk - 1, kHalfChunk + 1, kChunk - 1, kChunk, kChunk + 1,
                       7, 2 * kChunk + 2};

// Tones with loud bursts, huge and non-finite values, subnormals and signed
// zeros, and silence right after the loud parts.
double Awkward(int channel, int i)
{
  const double inf = std::numeric_limits<double>::infinity();
  // The ends of the normal range, and the largest subnormal just below it.
  const double dblMin = std::numeric_limits<double>::min();
  const double dblMax = std::numeric_limits<double>::max();
  const double specials[] = {1e300,
                             -1e300,
                             inf,
                             -inf,
                             std::nan(""),
                             5e-324,
                             -2.5e-310,
                             -0.0,
                             1.0,
                             -1.0,
                             0.9999999999999999,
                             3.0e30,
                             1e-300,
                             -dblMin,
                             dblMin * (1 - 0x1p-52),
                             dblMax};
  // A fresh section meets these first: kept, they would stay in its history.
  const double tinyFirst[] = {5e-324, -2.5e-310, -0.0, 1e-310, dblMin, dblMin * (1 - 0x1p-52)};
  const int tinyCount = static_cast<int>(std::size(tinyFirst));
  if (i < tinyCount) return channel == 0 ? tinyFirst[i] : -tinyFirst[tinyCount - 1 - i];
  const int phase = i % 97;
  if (phase < static_cast<int>(std::size(specials)) && (i / 97) % 2 == channel)
    return specials[phase];
  if (phase >= 60 && phase < 80) return 0.0; // silence after the loud part
  if (phase >= 80 && phase < 85) return 4.0 * std::sin(0.3 * i);
  return 0.7 * std::sin(0.05 * (channel + 1) * i) + 0.2 * std::sin(0.9 * i + channel);
}

void Configure(velmarra& plug, int configuration, bool stereo, float rate)
{
  AEffect* effect = plug.Effect();
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, rate);
  VstSpeakerArrangement in{}, out{};
  in.numChannels = out.numChannels = stereo ? 2 : 1;
  effect->dispatcher(effect, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out,
                     0.0f);
  for (int s = 0; s < 7; ++s)
    if (configuration & (1 << s)) effect->setParameter(effect, kSwitches[s].param, kSwitches[s].on);
}

// A configured velmarra and the plain chain designed from its values, fed
// the same blocks: the plain chain gives the output the kernel must match.
struct Pair
{
  Pair(int configuration, bool isStereo, float rate = 48000.0f) : kernel(nullptr), stereo(isStereo)
  {
    Configure(kernel, configuration, stereo, rate);
    ChainSettings settings;
    for (int p = 0; p < ParamCount; ++p) settings[p] = kernel.Parameter(p)->Value();
    plain.Design(settings, rate);
  }

  // Frame by frame, one or two channels.
  void Reference(double** inputs, double** outputs, int frames)
  {
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < (stereo ? 2 : 1); ++c) outputs[c][i] = plain.Frame(c, inputs[c][i]);
  }

  velmarra kernel;
  PlainChain plain;
  bool stereo;
};

// Both channels of the awkward input from frame offset on.
std::vector<std::vector<double>> AwkwardBlock(int offset, int frames)
{
  std::vector<std::vector<double>> block(2);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < frames; ++i) block[c].push_back(Awkward(c, offset + i));
  return block;
}

void ExpectSameBits(ChannelBuffers<double>& kernel, ChannelBuffers<double>& scalar, int offset)
{
  for (size_t c = 0; c < kernel.samples.size(); ++c)
    for (size_t i = 0; i < kernel.samples[c].size(); ++i)
      ASSERT_EQ(Bits(kernel.samples[c][i]), Bits(scalar.samples[c][i]))
          << "channel " << c << ", frame " << offset + i << ", input " << Awkward(c, offset + i);
}

TEST(TwoLaneChain, GivesThePlainChainsBitsInEveryConfiguration)
{
  constexpr double kUnwritten = 7.0;
  for (bool stereo : {false, true})
    for (int configuration = 0; configuration < kConfigurations; ++configuration)
    {
      SCOPED_TRACE(testing::Message()
                   << (stereo ? "stereo" : "mono") << ", sections " << configuration);
      Pair pair(configuration, stereo);
      int offset = 0;
      for (int frames : kBlocks)
      {
        ChannelBuffers<double> in(AwkwardBlock(offset, frames));
        ChannelBuffers<double> kernelOut(2, frames, kUnwritten), scalarOut(2, frames, kUnwritten);
        pair.kernel.ProcessBlock(in.Arrays(), kernelOut.Arrays(), frames);
        pair.Reference(in.Arrays(), scalarOut.Arrays(), frames);
        ExpectSameBits(kernelOut, scalarOut, offset);
        if (!stereo)
        {
          ASSERT_EQ(kernelOut.samples[1], std::vector<double>(frames, kUnwritten))
              << "mono wrote right";
        }
        offset += frames;
      }
    }
}

// Frames of a block: the last of a chunk, the last two, or the first of the
// next, in blocks that end their chunks in different places.
struct FrameRun
{
  int frames, first, count;
};

std::vector<FrameRun> RunsAtChunkEnds(int chunk)
{
  std::vector<FrameRun> runs;
  for (int frames : {1, 2, chunk, chunk + 1, 2 * chunk + 2})
    for (int end = chunk - 1; end < frames + chunk - 1; end += chunk)
    {
      const int last = std::min(end, frames - 1);
      for (FrameRun run : {FrameRun{frames, last, 1}, {frames, last - 1, 2}, {frames, last + 1, 1}})
        if (run.first >= 0 && run.first + run.count <= frames) runs.push_back(run);
    }
  return runs;
}

// The right channel alone turns infinite or NaN at a chunk's end: the fast
// kernel keeps it in a history, where only the check of the right lane's
// last outputs can find it.
TEST(TwoLaneChain, GivesThePlainChainsBitsWhenOnlyTheRightTurnsNonFiniteAtAChunksEnd)
{
  const double specials[] = {std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::nan("")};
  const std::vector<FrameRun> runsAtOnePass = RunsAtChunkEnds(kChunk);
  const std::vector<FrameRun> runsAtTwoPasses = RunsAtChunkEnds(kHalfChunk);
  for (int configuration = 0; configuration < kConfigurations; ++configuration)
  {
    SCOPED_TRACE(testing::Message() << "sections " << configuration);
    Pair pair(configuration, true);
    const bool oversampled = pair.kernel.Parameter(ParamOversample)->Value() >= 0.5;
    const std::vector<FrameRun>& runs = oversampled ? runsAtTwoPasses : runsAtOnePass;
    int offset = 0;
    for (double special : specials)
      for (const FrameRun& run : runs)
      {
        std::vector<std::vector<double>> tone(2);
        for (int c = 0; c < 2; ++c)
          for (int i = 0; i < run.frames; ++i)
            tone[c].push_back(0.6 * std::sin(0.07 * (offset + i) + c));
        for (int i = run.first; i < run.first + run.count; ++i) tone[1][i] = special;
        ChannelBuffers<double> in(tone), kernelOut(2, run.frames), scalarOut(2, run.frames);
        pair.kernel.ProcessBlock(in.Arrays(), kernelOut.Arrays(), run.frames);
        pair.Reference(in.Arrays(), scalarOut.Arrays(), run.frames);
        for (int c = 0; c < 2; ++c)
          for (int i = 0; i < run.frames; ++i)
            ASSERT_EQ(Bits(kernelOut.samples[c][i]), Bits(scalarOut.samples[c][i]))
                << special << " at " << run.first << " (" << run.count << ") of " << run.frames
                << " frames; channel " << c << ", frame " << i;
        offset += run.frames;
      }
  }
}

// The plug-in keeps its chain from block to block: a change of a parameter
// or of the channels between short blocks takes effect at the next one,
// with every history running on, also where the sections stay the same and
// only their designs or amounts move.
TEST(TwoLaneChain, FollowsEveryChangeBetweenShortBlocks)
{
  constexpr int kToMono = -1, kToStereo = -2;
  struct Change
  {
    int param;
    float value;
  };
  const Change changes[] = {
      {ParamMid1Level, 0.85f},
      {ParamMid1Level, 0.6f},
      {ParamOversample, 1.0f},
      {ParamHpf, 0.7f},
      {ParamGain, 0.15f},
      {ParamMid1Freq, 0.9f},
      {kToMono, 0.0f},
      {ParamHpf, 0.0f},
      {ParamLowShelfLevel, 0.2f},
      {ParamOversample, 0.0f},
      {kToStereo, 0.0f},
      {ParamHighShelfLevel, 0.9f},
      {ParamLowShelfLevel, 0.5f},
      {ParamGain, 0.5f},
  };
  constexpr float kRate = 48000.0f;
  Pair pair(0, true, kRate);
  AEffect* effect = pair.kernel.Effect();
  int offset = 0;
  for (const Change& change : changes)
  {
    if (change.param >= 0)
    {
      effect->setParameter(effect, change.param, change.value);
    }
    else
    {
      pair.stereo = change.param == kToStereo;
      VstSpeakerArrangement in{}, out{};
      in.numChannels = out.numChannels = pair.stereo ? 2 : 1;
      effect->dispatcher(effect, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in),
                         &out, 0.0f);
    }
    ChainSettings settings;
    for (int p = 0; p < ParamCount; ++p) settings[p] = pair.kernel.Parameter(p)->Value();
    pair.plain.Design(settings, kRate);
    for (int frames : {1, 1, 5, 2, 70})
    {
      SCOPED_TRACE(testing::Message() << "after parameter " << change.param << " at "
                                      << change.value << ", block of " << frames);
      ChannelBuffers<double> in(AwkwardBlock(offset, frames));
      ChannelBuffers<double> kernelOut(2, frames), scalarOut(2, frames);
      pair.kernel.ProcessBlock(in.Arrays(), kernelOut.Arrays(), frames);
      pair.Reference(in.Arrays(), scalarOut.Arrays(), frames);
      for (int c = 0; c < (pair.stereo ? 2 : 1); ++c)
        for (int i = 0; i < frames; ++i)
          ASSERT_EQ(Bits(kernelOut.samples[c][i]), Bits(scalarOut.samples[c][i]))
              << "channel " << c << ", frame " << i;
      offset += frames;
    }
  }
}

// Hosts may hand the same buffers in and out.
TEST(TwoLaneChain, ProcessesInPlace)
{
  Pair pair(kConfigurations - 1, true);
  const int frames = 300;
  ChannelBuffers<double> in(AwkwardBlock(0, frames)), shared(AwkwardBlock(0, frames));
  ChannelBuffers<double> out(2, frames);
  pair.kernel.ProcessBlock(shared.Arrays(), shared.Arrays(), frames);
  pair.Reference(in.Arrays(), out.Arrays(), frames);
  ExpectSameBits(shared, out, 0);
}

// The chain leaves its flushes out only while the processor notes every
// subnormal operand, which denormals-are-zero would stop; so it runs in its
// own floating-point mode, whoever calls it.
TEST(TwoLaneChain, RunsInItsOwnFloatModeWhateverTheCaller)
{
  constexpr unsigned int kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
  constexpr unsigned int kFlags = 0x3F; // raised by the velmarra's own code around the chain
  const unsigned int own = _mm_getcsr();
  for (int configuration : {kConfigurations - 1, kConfigurations / 2 - 1})
  {
    Pair pair(configuration, true);
    const int frames = 400;
    ChannelBuffers<double> in(AwkwardBlock(0, frames));
    ChannelBuffers<double> kernelOut(2, frames), scalarOut(2, frames);
    _mm_setcsr(own | kFlushToZero | kDenormalsAreZero);
    pair.kernel.ProcessBlock(in.Arrays(), kernelOut.Arrays(), frames);
    const unsigned int after = _mm_getcsr();
    _mm_setcsr(own);
    pair.Reference(in.Arrays(), scalarOut.Arrays(), frames);
    EXPECT_EQ(after & ~kFlags, (own | kFlushToZero | kDenormalsAreZero) & ~kFlags)
        << "sections " << configuration;
    ExpectSameBits(kernelOut, scalarOut, 0);
  }
}

// A filter's history holds flushed values only, so a -0 that the fast
// kernel kept is +0 once stored.
TEST(TwoLaneChain, StoresNoNegativeZeroInAHistory)
{
  EqFilter highPass, band;
  highPass.kind = FilterKind::HighPass;
  band.gainDb = 6;
  for (EqFilter* f : {&highPass, &band})
  {
    f->sampleRate = 48000;
    f->Compute();
  }
  TwoLaneChain chain(true);
  chain.AddFilter(highPass);
  chain.AddBand(band, 0.1);
  chain.SetOutputStage(1.0, 0.01);
  ChannelBuffers<double> in(2, 8, -0.0), out(2, 8);
  chain.Run(in.Arrays(), out.Arrays(), 8, 1);
  chain.Store();
  for (const EqFilter* f : {&highPass, &band})
    for (double v : {f->x1L, f->x2L, f->y1L, f->y2L, f->x1R, f->x2R, f->y1R, f->y2R})
      EXPECT_EQ(Bits(v), 0u) << (f == &band ? "band" : "high-pass");
}

// Blocks that end in a chunk of one frame, on a plain tone so that the fast
// kernel runs the longer chunks: the short ones run their entries through
// the sections in turn, and the histories pass between the two ways.
TEST(TwoLaneChain, KeepsTheHistoryOfAOneFrameChunk)
{
  for (int configuration : {1, kConfigurations / 2 - 1, kConfigurations - 1})
  {
    Pair pair(configuration, true);
    int offset = 0;
    for (int frames : {65, 1, 1, 129, 3})
    {
      std::vector<std::vector<double>> tone(2);
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i) tone[c].push_back(0.6 * std::sin(0.07 * (offset + i) + c));
      ChannelBuffers<double> in(tone), kernelOut(2, frames), scalarOut(2, frames);
      pair.kernel.ProcessBlock(in.Arrays(), kernelOut.Arrays(), frames);
      pair.Reference(in.Arrays(), scalarOut.Arrays(), frames);
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
          ASSERT_EQ(Bits(kernelOut.samples[c][i]), Bits(scalarOut.samples[c][i]))
              << "sections " << configuration << ", channel " << c << ", frame " << offset + i;
      offset += frames;
    }
  }
  // Two leading high-passes at one pass, which no configuration makes; the
  // second sits out a block, so its history is not the first one's outputs.
  EqFilter kernelFilters[3], scalarFilters[3];
  for (EqFilter* filters : {kernelFilters, scalarFilters})
    for (int k = 0; k < 3; ++k)
    {
      filters[k].kind = k < 2 ? FilterKind::HighPass : FilterKind::Peaking;
      filters[k].freq = 100 + 900 * k;
      filters[k].gainDb = 6;
      filters[k].Compute();
    }
  int offset = 0;
  const std::pair<int, bool> blocks[] = {{65, true}, {5, false}, {1, true}, {3, true}};
  for (auto [frames, second] : blocks)
  {
    std::vector<double> in, out(frames);
    for (int i = 0; i < frames; ++i) in.push_back(0.6 * std::sin(0.07 * (offset + i)));
    TwoLaneChain chain(false);
    chain.AddFilter(kernelFilters[0]);
    if (second) chain.AddFilter(kernelFilters[1]);
    chain.AddBand(kernelFilters[2], 0.1);
    chain.SetOutputStage(1.0, 0.0);
    double* inputs[] = {in.data()};
    double* outputs[] = {out.data()};
    chain.Run(inputs, outputs, frames, 1);
    chain.Store();
    for (int i = 0; i < frames; ++i)
    {
      double x = in[i];
      scalarFilters[0].ProcessMono(x);
      if (second) scalarFilters[1].ProcessMono(x);
      x = x + 0.1 * crmath::SineTerm(in[i]);
      scalarFilters[2].ProcessMono(x);
      ASSERT_EQ(Bits(out[i]), Bits(1.0 * x + 0.0 * crmath::SineTerm(in[i])))
          << "frame " << offset + i;
    }
    offset += frames;
  }
}

// Whole blocks of one kind of quiet, in every configuration, mono and
// stereo: the kernel runs its sections without flushing while no value
// needs one, so the flushes only it would skip have to show here. A loud
// tone, then digital silence until every section's tail has decayed through
// the subnormals to zero; blocks of -0, whose zeros a flush turns into +0;
// and blocks of subnormals, on sections at rest and on a tone's tails. At 44100 Hz the high shelf's
// coefficients have the signs that let a kept -0 reach its output.
TEST(TwoLaneChain, GivesThePlainChainsBitsThroughDecaysAndSignedZeros)
{
  constexpr int kFrames = 4096;
  // Enough for the slowest tail, the 30 Hz high-pass oversampled, to die.
  constexpr int kSilentBlocks = 200;
  const auto tone = [](int c, int i) { return 0.9 * std::sin(0.01 * (c + 1) * i); };
  const auto silence = [](int, int) { return 0.0; };
  const auto negativeZero = [](int, int) { return -0.0; };
  // Zeros and subnormals of both signs, all below 2^-1023 or all at or above
  // it, where adding a band's sine term, the input itself, can make it normal.
  const auto subnormals = [](double from)
  {
    return [from](int c, int i)
    {
      const double magnitude = std::numeric_limits<double>::min() * (from + (i % 13) / 26.0);
      return i % 7 == 0 ? 0.0 : (i + c) % 2 ? -magnitude : magnitude;
    };
  };
  for (bool stereo : {false, true})
    for (int configuration = 0; configuration < kConfigurations; ++configuration)
    {
      SCOPED_TRACE(testing::Message()
                   << (stereo ? "stereo" : "mono") << ", sections " << configuration);
      Pair pair(configuration, stereo, 44100.0f);
      const auto run = [&](auto input, int block)
      {
        std::vector<std::vector<double>> samples(2, std::vector<double>(kFrames));
        for (int c = 0; c < 2; ++c)
          for (int i = 0; i < kFrames; ++i) samples[c][i] = input(c, i);
        ChannelBuffers<double> in(samples), kernelOut(2, kFrames), scalarOut(2, kFrames);
        pair.kernel.ProcessBlock(in.Arrays(), kernelOut.Arrays(), kFrames);
        pair.Reference(in.Arrays(), scalarOut.Arrays(), kFrames);
        ExpectSameBits(kernelOut, scalarOut, block * kFrames);
        return scalarOut.samples;
      };
      run(negativeZero, 0);
      run(subnormals(0.0), 0);
      run(subnormals(0.5), 0);
      run(tone, 1);
      run(subnormals(0.0), 1);
      bool quiet = false;
      for (int block = 2; block < 2 + kSilentBlocks && !quiet && !HasFailure(); ++block)
      {
        const std::vector<std::vector<double>> out = run(silence, block);
        quiet = out == std::vector<std::vector<double>>(2, std::vector<double>(kFrames, 0.0));
      }
      EXPECT_TRUE(quiet) << "the tail outlasted the test";
      run(subnormals(0.0), 2 + kSilentBlocks);
      run(subnormals(0.5), 2 + kSilentBlocks);
      run(negativeZero, 2 + kSilentBlocks);
    }
}

// Hand-made sections, where the product's designs and parameters never
// reach: values a flush changes where the fast kernel could miss them.
struct HandSection
{
  double b0, a1, a2; // b1 = b2 = 0
  double y1, y2;     // the starting history
  double sineAmount;
};

struct HandCase
{
  const char* name;
  std::vector<HandSection> sections;
  double input; // every frame
  int frames;
};

// Mono, output gain 1 and amount 0, against EqFilter's own steps.
void ExpectHandChainBits(const HandCase& c)
{
  const int frames = c.frames;
  std::vector<EqFilter> kernelFilters(c.sections.size()), scalarFilters(c.sections.size());
  TwoLaneChain chain(false);
  for (size_t k = 0; k < c.sections.size(); ++k)
    for (EqFilter* f : {&kernelFilters[k], &scalarFilters[k]})
    {
      const HandSection& h = c.sections[k];
      f->b0 = h.b0, f->a1 = h.a1, f->a2 = h.a2, f->b1 = f->b2 = 0;
      f->x1L = f->x2L = 0, f->y1L = h.y1, f->y2L = h.y2;
    }
  for (size_t k = 0; k < c.sections.size(); ++k)
    chain.AddBand(kernelFilters[k], c.sections[k].sineAmount);
  chain.SetOutputStage(1.0, 0.0);
  std::vector<double> in(frames, c.input), out(frames);
  double* inputs[] = {in.data()};
  double* outputs[] = {out.data()};
  chain.Run(inputs, outputs, frames, 1);
  for (int i = 0; i < frames; ++i)
  {
    const double sine = crmath::SineTerm(c.input);
    double x = c.input;
    for (size_t k = 0; k < c.sections.size(); ++k)
    {
      if (c.sections[k].sineAmount != 0) x = x + c.sections[k].sineAmount * sine;
      scalarFilters[k].ProcessMono(x);
    }
    EXPECT_EQ(Bits(out[i]), Bits(1.0 * x + 0.0 * sine)) << c.name << ", frame " << i;
  }
}

TEST(TwoLaneChain, TakesTheExactKernelWhereAFlushWouldChangeAValue)
{
  const HandCase cases[] = {
      // y = 2^-1020 + y2 from normal operands climbs by 2^-1020 every
      // other frame to 2^-1024 at the chunk's last frame, in either history
      // slot, which no later operation reads.
      {"subnormal last output, even frames",
       {{1.0, 0.0, -1.0, -0x1p-1016 + 0x1p-1024, 0.0, 0.0}},
       0x1p-1020,
       32},
      {"subnormal last output, odd frames",
       {{1.0, 0.0, -1.0, 0.0, -0x1p-1016 + 0x1p-1024, 0.0}},
       0x1p-1020,
       31},
      // An infinite input stays infinite through a section that adds its
      // last output.
      {"infinite input",
       {{1.0, -1.0, 0.0, 0.0, 0.0, 0.0}},
       std::numeric_limits<double>::infinity(),
       8},
      // The sine term of a subnormal input is that input; the band's input
      // is subnormal, its output stays at its normal history.
      {"subnormal sine term",
       {{1.0, -1.0, 0.0, 0x1p-1015, 0.0, 0.1}, {1.0, -0.5, 0.0, 0.0, 0.0, 0.0}},
       0x1p-1040,
       8},
      // Shorter than a pipeline: a subnormal input, which the flush takes
      // out, into y = x + y1 at the smallest normal, which it still changes.
      {"subnormal input, one frame", {{1.0, -1.0, 0.0, 0x1p-1022, 0.0, 0.0}}, 0x1p-1060, 1},
      // And y = x + y2 from normal operands, subnormal at once.
      {"subnormal output, one frame",
       {{1.0, 0.0, -1.0, 0.0, -0x1p-1020 + 0x1p-1024, 0.0}},
       0x1p-1020,
       1},
      // The first section cancels its input exactly at the first frame; a
      // sine amount of 2^-1000 times 2^-30 is subnormal.
      {"tiny sine amount",
       {{1.0, 0.5, 0.0, 0x1p-29, 0.0, 0.0},
        {1.0, -1.0, 0.0, 0x1p-1015, 0.0, 0x1p-1000},
        {1.0, -0.5, 0.0, 0.0, 0.0, 0.0}},
       0x1p-30,
       8},
  };
  for (const HandCase& c : cases) ExpectHandChainBits(c);
}

} // namespace

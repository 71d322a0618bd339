// The audio path's cost per frame: processReplacing and processDoubleReplacing
// through the effect record against a bare loop of the same arithmetic, at
// blocks of 512 and at short blocks, and the plug-in on awkward inputs
// (subnormal, -0, silence after a loud block) against noise. Ends with a
// table of the ratios.
//
//   orvel_bench_audio            the full run: repetitions, interleaved
//   orvel_bench_audio --smoke    a short run that checks every ratio is there

#include "bench/BareChain.h"
#include "bench/RatioBenchmarkMain.h"
#include "bench/RatioReporter.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/EffectSetup.h"
#include "tests/support/VelmarraEntry.h"
#include "math/CrMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr double kRate = 48000;
constexpr int kBlock = 512;
// Long enough for the slowest section (the 30 Hz high-pass) to decay from
// full scale through the smallest normal numbers to zero.
constexpr int kTailBlocks = 5 * static_cast<int>(kRate) / kBlock;

struct Config
{
  const char* name;
  BenchSettings settings;
  double target; // at most this many times the bare loop's time
};

// Values in parameter order: high-pass, low shelf frequency and level, mid 1
// frequency and level, mid 2 frequency and level, high shelf level, gain,
// oversampling. All bands: every section runs, cuts and boosts mixed.
const BenchSettings kDefaults = {0, 0, 0, 2, 0, 3, 0, 0, 0, 0};
const BenchSettings kAllBands = {1, 3, 6.5, 4, -9, 5, 3.5, -4, 2.5, 0};
const BenchSettings kOversampled = {1, 3, 6.5, 4, -9, 5, 3.5, -4, 2.5, 1};

const Config kConfigs[] = {
    {"defaults", kDefaults, 0.35},
    {"all-bands", kAllBands, 0.45},
    {"oversampled", kOversampled, 0.45},
};

// Short blocks, float stereo with every band: what a call costs beyond its
// frames shows against the bare loop's own call at the same length.
const int kShortBlocks[] = {1, 2, 4, 8, 16, 64, 512};
constexpr double kOneFrameLimit = 1.5;
constexpr double kShortBlockLimit = 1.0;

// A velmarra as a host has it: opened, at 44100 Hz, blocks of kBlock, the
// values loaded exactly through a program chunk, one or two channels.
class Plugin
{
public:
  Plugin(const BenchSettings& settings, int channels) : plugin(CreateVelmarra())
  {
    plugin->Prepare(kRate, kBlock);
    plugin->SetMainsOn(true);
    LoadParameterChunk(*plugin, settings.data(), ParamCount);
    ArrangeSpeakers(*plugin, channels, channels);
  }

  void Process(float** in, float** out, int frames) { plugin->ProcessReplacing(in, out, frames); }
  void Process(double** in, double** out, int frames)
  {
    plugin->ProcessDoubleReplacing(in, out, frames);
  }

private:
  std::unique_ptr<VstPlugin> plugin;
};

enum class Input
{
  Noise,
  Subnormal,
  NegativeZero,
  Silence
};

const char* NameOf(Input input)
{
  switch (input)
  {
    case Input::Noise: return "noise";
    case Input::Subnormal: return "subnormal";
    case Input::NegativeZero: return "negative-zero";
    default: return "silence-after-loud";
  }
}

// Blocks of samples for one or two channels, with the pointer tables a host hands over.
template <class Sample>
struct Buffers
{
  Buffers(int channels, Input input, double level = 0.5)
    : in(channels, kBlock), out(channels, kBlock)
  {
    uint32_t state = 12345;
    for (auto& channel : in.samples)
      for (Sample& sample : channel) sample = static_cast<Sample>(Generate(input, level, state));
  }

  static double Generate(Input input, double level, uint32_t& state)
  {
    state = state * 1664525u + 1013904223u;
    switch (input)
    {
      case Input::Noise: return level * (2.0 * state / 4294967296.0 - 1.0);
      case Input::Subnormal:
      {
        const uint64_t bits = (uint64_t(state) << 20 | state) & 0x800FFFFFFFFFFFFFu;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v == 0 ? std::numeric_limits<double>::denorm_min() : v;
      }
      case Input::NegativeZero: return -0.0;
      default: return 0.0;
    }
  }

  ChannelBuffers<Sample> in, out;
};

void CountFrames(benchmark::State& state, double framesPerIteration)
{
  const double frames = double(state.iterations()) * framesPerIteration;
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.counters["ns/frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The bare loop is a fair yardstick only if it computes what the plug-in does:
// given the plug-in's sine, it gives the plug-in's bits.
template <class Sample>
bool BareMatchesPlugin(const BenchSettings& settings, int channels)
{
  Plugin plugin(settings, channels);
  BareChain bare(settings, kRate, BareChain::Sine::Own);
  Buffers<Sample> a(channels, Input::Noise, 1.5), b(channels, Input::Noise, 1.5);
  for (int block = 0; block < 8; ++block)
  {
    plugin.Process(a.in.Arrays(), a.out.Arrays(), kBlock);
    bare.Process(b.in.Arrays(), b.out.Arrays(), channels, kBlock);
    for (int c = 0; c < channels; ++c)
      if (std::memcmp(a.out.samples[c].data(), b.out.samples[c].data(), kBlock * sizeof(Sample)))
        return false;
  }
  return true;
}

template <class Sample>
void PluginCase(benchmark::State& state, BenchSettings settings, int channels, Input input,
                int frames)
{
  Plugin plugin(settings, channels);
  Buffers<Sample> buffers(channels, input);
  for (auto _ : state) plugin.Process(buffers.in.Arrays(), buffers.out.Arrays(), frames);
  CountFrames(state, frames);
}

template <class Sample>
void BareCase(benchmark::State& state, BenchSettings settings, int channels, int frames)
{
  if (!BareMatchesPlugin<Sample>(settings, channels))
  {
    state.SkipWithError("the bare loop's output differs from the plug-in's");
    return;
  }
  BareChain bare(settings, kRate);
  Buffers<Sample> buffers(channels, Input::Noise);
  for (auto _ : state) bare.Process(buffers.in.Arrays(), buffers.out.Arrays(), channels, frames);
  CountFrames(state, frames);
}

// Each iteration excites every section with a loud block (not timed) and
// then times the silence that follows until every tail has died out.
void SilenceAfterLoudCase(benchmark::State& state, BenchSettings settings)
{
  Plugin plugin(settings, 2);
  Buffers<double> loud(2, Input::Noise, 0.99), silence(2, Input::Silence);
  for (auto _ : state)
  {
    state.PauseTiming();
    plugin.Process(loud.in.Arrays(), loud.out.Arrays(), kBlock);
    state.ResumeTiming();
    for (int block = 0; block < kTailBlocks; ++block)
      plugin.Process(silence.in.Arrays(), silence.out.Arrays(), kBlock);
  }
  CountFrames(state, double(kTailBlocks) * kBlock);
}

std::string CaseName(const char* who, const char* precision, int channels, const char* config)
{
  const char* layout = channels == 2 ? "stereo" : "mono";
  return std::string(who) + "/" + precision + "/" + layout + "/" + config;
}

std::string InputName(const char* config, Input input)
{
  return std::string("input/") + config + "/" + NameOf(input);
}

std::string ShortBlockName(const char* who, int frames)
{
  return std::string("short/") + who + "/float/stereo/all-bands/" + std::to_string(frames);
}

template <class Sample>
void RegisterAgainstBare(RatioReporter& reporter, const char* precision, int channels,
                         const Config& config)
{
  const std::string plugin = CaseName("plugin", precision, channels, config.name);
  const std::string bare = CaseName("bare", precision, channels, config.name);
  benchmark::RegisterBenchmark(plugin.c_str(), PluginCase<Sample>, config.settings, channels,
                               Input::Noise, kBlock);
  benchmark::RegisterBenchmark(bare.c_str(), BareCase<Sample>, config.settings, channels, kBlock);
  reporter.Expect(plugin, kBlock);
  reporter.Expect(bare, kBlock);
}

void Register(RatioReporter& reporter)
{
  for (int channels : {2, 1})
    for (const Config& config : kConfigs)
    {
      RegisterAgainstBare<float>(reporter, "float", channels, config);
      RegisterAgainstBare<double>(reporter, "double", channels, config);
    }
  for (const Config& config : kConfigs)
  {
    for (Input input : {Input::Subnormal, Input::NegativeZero})
    {
      const std::string name = InputName(config.name, input);
      benchmark::RegisterBenchmark(name.c_str(), PluginCase<double>, config.settings, 2, input,
                                   kBlock);
      reporter.Expect(name, kBlock);
    }
    const std::string name = InputName(config.name, Input::Silence);
    benchmark::RegisterBenchmark(name.c_str(), SilenceAfterLoudCase, config.settings);
    reporter.Expect(name, double(kTailBlocks) * kBlock);
  }
  for (int frames : kShortBlocks)
  {
    const std::string plugin = ShortBlockName("plugin", frames);
    const std::string bare = ShortBlockName("bare", frames);
    benchmark::RegisterBenchmark(plugin.c_str(), PluginCase<float>, kAllBands, 2, Input::Noise,
                                 frames);
    benchmark::RegisterBenchmark(bare.c_str(), BareCase<float>, kAllBands, 2, frames);
    reporter.Expect(plugin, frames);
    reporter.Expect(bare, frames);
  }
}

double LimitAgainstNoise(Input input)
{
  switch (input)
  {
    case Input::Subnormal: return 1.3;
    case Input::Silence: return 1.2;
    default: return 2.0;
  }
}

// A ratio, or a note that one side is missing.
bool PrintRatio(double ns, double reference, double limit)
{
  if (ns <= 0 || reference <= 0)
  {
    std::printf("   (not run)\n");
    return false;
  }
  const double ratio = ns / reference;
  std::printf("%8.2f  %s\n", ratio, ratio <= limit ? "" : "over the limit");
  return true;
}

bool PrintSummary(const RatioReporter& reporter)
{
  bool complete = true;
  std::printf("\nPlug-in against the bare loop with the C library's sine, ns per frame, %g Hz,\n"
              "blocks of %d (targets: defaults 0.35, all bands 0.45, oversampled 0.45)\n",
              kRate, kBlock);
  std::printf("%-8s %-7s %-12s %9s %9s %8s\n", "entry", "", "settings", "plug-in", "bare", "ratio");
  for (const char* precision : {"float", "double"})
    for (int channels : {2, 1})
      for (const Config& config : kConfigs)
      {
        auto ns = [&](const char* who)
        { return reporter.NanosecondsPerFrame(CaseName(who, precision, channels, config.name)); };
        const double plugin = ns("plugin"), bare = ns("bare");
        std::printf("%-8s %-7s %-12s %9.2f %9.2f", precision, channels == 2 ? "stereo" : "mono",
                    config.name, plugin, bare);
        complete &= PrintRatio(plugin, bare, config.target);
      }
  std::printf("\nShort blocks against the bare loop at the same length, processReplacing, stereo,\n"
              "all bands, ns per frame (limits: below 4 frames %g, from 4 on %g)\n",
              kOneFrameLimit, kShortBlockLimit);
  std::printf("%-8s %9s %9s %8s\n", "frames", "plug-in", "bare", "ratio");
  for (int frames : kShortBlocks)
  {
    const double plugin = reporter.NanosecondsPerFrame(ShortBlockName("plugin", frames));
    const double bare = reporter.NanosecondsPerFrame(ShortBlockName("bare", frames));
    std::printf("%-8d %9.2f %9.2f", frames, plugin, bare);
    complete &= PrintRatio(plugin, bare, frames < 4 ? kOneFrameLimit : kShortBlockLimit);
  }
  std::printf("\nAwkward inputs against noise, processDoubleReplacing, stereo, ns per frame\n");
  std::printf("(limits: subnormal 1.3, -0 2, silence after a loud block 1.2)\n");
  std::printf("%-12s %-20s %9s %9s %8s\n", "settings", "input", "input", "noise", "ratio");
  for (const Config& config : kConfigs)
  {
    const double noise = reporter.NanosecondsPerFrame(CaseName("plugin", "double", 2, config.name));
    for (Input input : {Input::Subnormal, Input::NegativeZero, Input::Silence})
    {
      const double ns = reporter.NanosecondsPerFrame(InputName(config.name, input));
      std::printf("%-12s %-20s %9.2f %9.2f", config.name, NameOf(input), ns, noise);
      complete &= PrintRatio(ns, noise, LimitAgainstNoise(input));
    }
  }
  return complete;
}

// A few seconds of audio, 0.8 of full scale: noise, or a music-like mix of
// a plucked melody over a bass, each note a few partials under a decay.
double Signal(bool music, int channel, int64_t i, uint32_t& state)
{
  if (!music)
  {
    state = state * 1664525u + 1013904223u;
    return 0.8 * (2.0 * state / 4294967296.0 - 1.0);
  }
  static const double kNotes[] = {220.0, 246.94, 277.18, 329.63, 369.99, 440.0, 329.63, 277.18};
  const double t = double(i) / kRate;
  const int note = static_cast<int>(t * 4) % 8;
  const double sinceNote = t - std::floor(t * 4) / 4;
  double v = 0;
  for (int partial = 1; partial <= 4; ++partial)
    v += std::sin(2 * 3.141592653589793 * kNotes[note] * partial * t + channel) / partial;
  const double bass = std::sin(2 * 3.141592653589793 * 55.0 * t * (1 + channel * 0.001));
  return 0.8 * (0.5 * v * std::exp(-6 * sinceNote) + 0.4 * bass);
}

// How often the sine term needs its slow path (and the fixed-point one) on
// that audio through processReplacing, stereo, every band in use.
void PrintSlowPathRates()
{
  constexpr int kSeconds = 5;
  const int64_t frames = int64_t(kSeconds) * static_cast<int64_t>(kRate);
  std::printf("\nSlow paths of the sine term over %d s of stereo audio, every band in use\n",
              kSeconds);
  for (bool music : {false, true})
  {
    Plugin plugin(kAllBands, 2);
    ChannelBuffers<float> in(2, kBlock), out(2, kBlock);
    uint32_t state = 2024;
    const crmath::PathCounts before = crmath::Counts();
    for (int64_t start = 0; start < frames; start += kBlock)
    {
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kBlock; ++i)
          in.samples[c][i] = static_cast<float>(Signal(music, c, start + i, state));
      plugin.Process(in.Arrays(), out.Arrays(), kBlock);
    }
    const crmath::PathCounts after = crmath::Counts();
    const double terms = 2.0 * double((frames + kBlock - 1) / kBlock * kBlock);
    const uint64_t slow = after.sineTermSlow - before.sineTermSlow;
    std::printf("%-11s %9.0f sine terms, slow path %6llu (%.2e), fixed-point path %llu\n",
                music ? "music-like" : "noise", terms, static_cast<unsigned long long>(slow),
                double(slow) / terms,
                static_cast<unsigned long long>(after.precise - before.precise));
  }
}

// The summary, then how often the sine term took its slow paths.
bool PrintSummaryAndSlowPaths(const RatioReporter& reporter)
{
  const bool complete = PrintSummary(reporter);
  PrintSlowPathRates();
  return complete;
}

} // namespace

int main(int argc, char** argv)
{
  return RunRatioBenchmarks(argc, argv,
                            {"--benchmark_min_time=0.1", "--benchmark_repetitions=5", Register,
                             PrintSummaryAndSlowPaths});
}

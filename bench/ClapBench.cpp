// orvel-eq.clap's process against the VST 2.4 module's processReplacing,
// both loaded through their entries from the build tree, stereo float at
// blocks of 512, at the settings the audio benchmark names. Ends with the
// ratios, each to be at most 1.05.
//
//   orvel_bench_clap            the full run: repetitions, interleaved
//   orvel_bench_clap --smoke    a short run that checks every ratio is there

#include "bench/RatioBenchmarkMain.h"
#include "bench/RatioReporter.h"
#include "core/IStateChunk.h"
#include "host/ClapPlugin.h"
#include "host/VstPlugin.h"
#include "plug/EqParameterTable.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/EffectSetup.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr double kRate = 48000;
constexpr int kBlock = 512;
constexpr double kLimit = 1.05;

using Settings = std::array<double, ParamCount>;

const struct
{
  const char* name;
  Settings settings;
} kConfigs[] = {
    {"defaults", {0, 0, 0, 2, 0, 3, 0, 0, 0, 0}},
    {"all-bands", {1, 3, 6.5, 4, -9, 5, 3.5, -4, 2.5, 0}},
    {"oversampled", {1, 3, 6.5, 4, -9, 5, 3.5, -4, 2.5, 1}},
};

struct Noise
{
  Noise() : in(2, kBlock), out(2, kBlock)
  {
    uint32_t state = 12345;
    for (auto& channel : in.samples)
      for (float& sample : channel)
      {
        state = state * 1664525u + 1013904223u;
        sample = float(0.5 * (2.0 * state / 4294967296.0 - 1.0));
      }
  }
  ChannelBuffers<float> in, out;
};

void CountFrames(benchmark::State& state)
{
  state.SetItemsProcessed(state.iterations() * kBlock);
}

void VstCase(benchmark::State& state, Settings settings)
{
  std::string error;
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Load("./orvel-eq.so", error);
  if (!plugin) return state.SkipWithError(error.c_str());
  plugin->Prepare(kRate, kBlock);
  plugin->SetMainsOn(true);
  LoadParameterChunk(*plugin, settings.data(), ParamCount);
  Noise buffers;
  for (auto _ : state) plugin->ProcessReplacing(buffers.in.Arrays(), buffers.out.Arrays(), kBlock);
  CountFrames(state);
}

void ClapCase(benchmark::State& state, Settings settings)
{
  std::string error;
  std::unique_ptr<ClapPlugin> plugin = ClapPlugin::Load("./orvel-eq.clap", error);
  if (!plugin) return state.SkipWithError(error.c_str());
  IStateChunk chunk;
  BuildParameterChunk(chunk, settings.data(), ParamCount);
  if (!plugin->LoadState(std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size())) ||
      !plugin->Activate(kRate, 1, kBlock) || !plugin->StartProcessing())
    return state.SkipWithError("the CLAP plug-in did not start");
  Noise buffers;
  const ClapInputEvents none;
  ClapOutputEvents out;
  for (auto _ : state)
    plugin->ProcessWithEvents(buffers.in.Arrays(), buffers.out.Arrays(), kBlock, &none, &out);
  CountFrames(state);
}

std::string CaseName(const char* format, const char* config)
{
  return std::string(format) + "/stereo/float/" + config;
}

void Register(RatioReporter& reporter)
{
  for (const auto& config : kConfigs)
  {
    const std::string vst = CaseName("vst", config.name), clap = CaseName("clap", config.name);
    reporter.Expect(vst, kBlock);
    reporter.Expect(clap, kBlock);
    benchmark::RegisterBenchmark(vst.c_str(), VstCase, config.settings);
    benchmark::RegisterBenchmark(clap.c_str(), ClapCase, config.settings);
  }
}

bool PrintSummary(const RatioReporter& reporter)
{
  std::printf("\nCLAP process against VST 2.4 processReplacing, stereo float, blocks of %d,\n"
              "ns per frame (limit %.2f)\n",
              kBlock, kLimit);
  std::printf("%-12s %9s %9s %8s\n", "settings", "clap", "vst", "ratio");
  bool complete = true;
  for (const auto& config : kConfigs)
  {
    const double clap = reporter.NanosecondsPerFrame(CaseName("clap", config.name));
    const double vst = reporter.NanosecondsPerFrame(CaseName("vst", config.name));
    if (clap < 0 || vst <= 0)
    {
      std::printf("%-12s (not run)\n", config.name);
      complete = false;
      continue;
    }
    const double ratio = clap / vst;
    std::printf("%-12s %9.2f %9.2f %8.3f  %s\n", config.name, clap, vst, ratio,
                ratio <= kLimit ? "" : "over the limit");
  }
  return complete;
}

} // namespace

int main(int argc, char** argv)
{
  return RunRatioBenchmarks(
      argc, argv,
      {"--benchmark_min_time=0.2", "--benchmark_repetitions=7", Register, PrintSummary});
}

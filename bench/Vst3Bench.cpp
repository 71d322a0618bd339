// The VST3 processor's cost against the VST 2.4 build's processReplacing,
// both loaded from the built modules as a host loads them, stereo float in
// blocks of 512 with the same settings. The two run interleaved, best of
// many rounds each, so that the machine's other load hits both alike.
//
//   orvel_bench_vst3            the full run; fails above 1.05
//   orvel_bench_vst3 --smoke    a short run that checks every ratio is there

#include "core/IStateChunk.h"
#include "host/Vst3Plugin.h"
#include "host/VstPlugin.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/RenderConfigurations.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace vst3;
using render_configurations::ConfigurationSettings;

constexpr double kRate = 48000;
constexpr int kBlock = 512;
constexpr double kLimit = 1.05;

struct Case
{
  const char* name;
  int configuration;
};
const Case kCases[] = {{"defaults", 0}, {"all-bands", 0x3F}, {"oversampled", 0x7F}};

std::vector<uint8_t> ChunkOf(const render_configurations::Settings& settings)
{
  IStateChunk chunk;
  BuildParameterChunk(chunk, settings.data(), ParamCount);
  return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
}

// Nanoseconds per frame of the fastest of the rounds.
double BestOf(std::vector<double>& rounds)
{
  return *std::min_element(rounds.begin(), rounds.end());
}

double TimeBlocks(const std::function<void()>& block, int blocks)
{
  const auto start = std::chrono::steady_clock::now();
  for (int b = 0; b < blocks; ++b) block();
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / (double(blocks) * kBlock);
}

// The processor's own process call on a block the host has laid out once.
struct Vst3Block
{
  AudioBusBuffers in{}, out{};
  ProcessData data{};

  Vst3Block(float** inputs, float** outputs)
  {
    in.numChannels = out.numChannels = 2;
    in.channelBuffers32 = inputs;
    out.channelBuffers32 = outputs;
    data.symbolicSampleSize = kSample32;
    data.numSamples = kBlock;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
  }
};

bool Measure(const Case& c, int rounds, int blocksPerRound)
{
  std::string error;
  auto vst2 = VstPlugin::Load("./orvel-eq.so", error);
  auto vst3 = Vst3Plugin::Load("./Orvel EQ.vst3", error);
  if (!vst2 || !vst3)
  {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  const std::vector<uint8_t> chunk = ChunkOf(ConfigurationSettings(c.configuration));
  if (!vst2->Start(kRate, kBlock, 2) || !vst2->LoadStateBytes(chunk) ||
      !vst3->Start(kRate, kBlock, 2) || !vst3->LoadStateBytes(chunk))
    return false;
  ChannelBuffers<float> in(2, kBlock), out2(2, kBlock), out3(2, kBlock);
  in.FillTones();
  // The first block sets the processor up for 32-bit samples.
  vst3->ProcessFloat(in.Arrays(), out3.Arrays(), kBlock);
  Vst3Block block(in.Arrays(), out3.Arrays());
  IAudioProcessor* processor = vst3->Processor();
  std::vector<double> vst2Rounds, vst3Rounds;
  for (int r = 0; r < rounds; ++r)
  {
    vst3Rounds.push_back(TimeBlocks([&] { processor->process(&block.data); }, blocksPerRound));
    vst2Rounds.push_back(TimeBlocks(
        [&] { vst2->ProcessReplacing(in.Arrays(), out2.Arrays(), kBlock); }, blocksPerRound));
  }
  const double ratio = BestOf(vst3Rounds) / BestOf(vst2Rounds);
  std::printf("%-12s VST 2.4 %6.2f ns/frame  VST3 %6.2f ns/frame  ratio %.3f (limit %.2f)\n",
              c.name, BestOf(vst2Rounds), BestOf(vst3Rounds), ratio, kLimit);
  return ratio <= kLimit;
}

} // namespace

int main(int argc, char** argv)
{
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  bool withinLimit = true;
  for (const Case& c : kCases)
    withinLimit = Measure(c, smoke ? 3 : 40, smoke ? 10 : 94) && withinLimit;
  // A short run on a shared machine proves only that every ratio is there.
  return smoke || withinLimit ? 0 : 1;
}

// Renders one fixed input through a built module (a VST 2.4 library or a
// VST3 bundle) in every configuration of its sections, mono and stereo, on
// its 32-bit and 64-bit paths, and writes the raw output bytes to a file, so
// that the .so and the Linux bundle natively and the .dll and the Windows
// bundle under Wine can be compared byte for byte.
// With --time it measures the cost per frame instead, stereo float.
//
//   orvel_render_configs MODULE|BUNDLE OUTPUT
//   orvel_render_configs MODULE|BUNDLE --time
#include "core/IStateChunk.h"
#include "host/Vst3Plugin.h"
#include "host/VstModule.h"
#include "host/VstPlugin.h"
#include "plug/velmarra.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/EffectSetup.h"
#include "tests/support/RenderConfigurations.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace
{

constexpr double kRate = 48000;
constexpr int kBlock = 512;
constexpr int kBlocks = 3;
using render_configurations::ConfigurationSettings;
using render_configurations::kSections;
using render_configurations::Sample;
using render_configurations::Settings;

// The module, VST 2.4 or a VST3 bundle, loaded once for all renders.
struct Module
{
  std::shared_ptr<const VstModule> vst2;
  std::shared_ptr<Vst3Module> vst3;
};

// One instance with the settings, as each format's host sets it up.
std::unique_ptr<HostedPlugin> Open(const Module& module, const Settings& settings, int channels)
{
  std::string error;
  if (module.vst3)
  {
    std::unique_ptr<Vst3Plugin> plugin = Vst3Plugin::Create(module.vst3, error);
    IStateChunk chunk;
    if (!plugin || !BuildParameterChunk(chunk, settings.data(), ParamCount) ||
        !plugin->Start(kRate, kBlock, channels) ||
        !plugin->LoadStateBytes(std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size())))
    {
      std::fprintf(stderr, "%s\n", plugin ? "the bundle refused its set-up" : error.c_str());
      return nullptr;
    }
    return plugin;
  }
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Create(module.vst2, error);
  if (!plugin)
  {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  plugin->Prepare(kRate, kBlock);
  plugin->SetMainsOn(true);
  if (!LoadParameterChunk(*plugin, settings.data(), ParamCount) ||
      !ArrangeSpeakers(*plugin, channels, channels))
    return nullptr;
  return plugin;
}

template <class SampleType>
bool Render(const Module& module, int configuration, int channels, std::FILE* out)
{
  std::unique_ptr<HostedPlugin> plugin =
      Open(module, ConfigurationSettings(configuration), channels);
  if (!plugin) return false;
  ChannelBuffers<SampleType> in(channels, kBlock), result(channels, kBlock);
  uint32_t state = 7u + uint32_t(configuration);
  for (int block = 0; block < kBlocks; ++block)
  {
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < kBlock; ++i)
        in.samples[c][i] = static_cast<SampleType>(Sample(state, int64_t(block) * kBlock + i));
    if constexpr (sizeof(SampleType) == sizeof(float))
      plugin->ProcessFloat(in.Arrays(), result.Arrays(), kBlock);
    else
      plugin->ProcessDouble(in.Arrays(), result.Arrays(), kBlock);
    for (int c = 0; c < channels; ++c)
      std::fwrite(result.samples[c].data(), sizeof(SampleType), kBlock, out);
  }
  return true;
}

int RenderAll(const Module& module, const char* path)
{
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return 1;
  bool ok = true;
  for (int configuration = 0; configuration < (1 << kSections); ++configuration)
    for (int channels : {1, 2})
      ok = ok && Render<float>(module, configuration, channels, out) &&
           Render<double>(module, configuration, channels, out);
  return std::fclose(out) == 0 && ok ? 0 : 1;
}

// Stereo float at the three settings the audio benchmark names; the best of
// five runs of a second's worth of blocks each.
int Time(const Module& module)
{
  const struct
  {
    const char* name;
    int configuration;
  } cases[] = {{"defaults", 0}, {"all-bands", 0x3F}, {"oversampled", 0x7F}};
  for (const auto& c : cases)
  {
    std::unique_ptr<HostedPlugin> plugin = Open(module, ConfigurationSettings(c.configuration), 2);
    if (!plugin) return 1;
    ChannelBuffers<float> in(2, kBlock), result(2, kBlock);
    uint32_t state = 1;
    for (int ch = 0; ch < 2; ++ch)
      for (int i = 0; i < kBlock; ++i)
        in.samples[ch][i] = static_cast<float>(0.5 * Sample(state, 1));
    const int blocks = static_cast<int>(kRate) / kBlock;
    double best = 1e300;
    for (int run = 0; run < 5; ++run)
    {
      const auto start = std::chrono::steady_clock::now();
      for (int b = 0; b < blocks; ++b) plugin->ProcessFloat(in.Arrays(), result.Arrays(), kBlock);
      const std::chrono::duration<double, std::nano> spent =
          std::chrono::steady_clock::now() - start;
      best = std::min(best, spent.count() / (double(blocks) * kBlock));
    }
    std::printf("%s %.2f\n", c.name, best);
  }
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::fprintf(stderr, "usage: %s MODULE OUTPUT | MODULE --time\n", argv[0]);
    return 2;
  }
  std::string error;
  const std::string path = argv[1];
  Module module;
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".vst3") == 0)
    module.vst3 = Vst3Module::Load(path, error);
  else
    module.vst2 = VstModule::Load(path, error);
  if (!module.vst2 && !module.vst3)
  {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (std::strcmp(argv[2], "--time") == 0) return Time(module);
  return RenderAll(module, argv[2]);
}

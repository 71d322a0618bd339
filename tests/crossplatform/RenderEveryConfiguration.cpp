// Renders one fixed input through a built module in every configuration of
// its sections, mono and stereo, through processReplacing and
// processDoubleReplacing, and writes the raw output bytes to a file, so that
// the .so natively and the .dll under Wine can be compared byte for byte.
// With --time it measures the cost per frame instead, stereo float.
//
//   orvel_render_configs MODULE OUTPUT
//   orvel_render_configs MODULE --time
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

// One effect of the module, loaded once for all renders.
std::unique_ptr<VstPlugin> Open(const std::shared_ptr<const VstModule>& module,
                                const Settings& settings, int channels)
{
  std::string error;
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Create(module, error);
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
bool Render(const std::shared_ptr<const VstModule>& module, int configuration, int channels,
            std::FILE* out)
{
  std::unique_ptr<VstPlugin> plugin = Open(module, ConfigurationSettings(configuration), channels);
  if (!plugin) return false;
  ChannelBuffers<SampleType> in(channels, kBlock), result(channels, kBlock);
  uint32_t state = 7u + uint32_t(configuration);
  for (int block = 0; block < kBlocks; ++block)
  {
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < kBlock; ++i)
        in.samples[c][i] = static_cast<SampleType>(Sample(state, int64_t(block) * kBlock + i));
    if constexpr (sizeof(SampleType) == sizeof(float))
      plugin->ProcessReplacing(in.Arrays(), result.Arrays(), kBlock);
    else
      plugin->ProcessDoubleReplacing(in.Arrays(), result.Arrays(), kBlock);
    for (int c = 0; c < channels; ++c)
      std::fwrite(result.samples[c].data(), sizeof(SampleType), kBlock, out);
  }
  return true;
}

int RenderAll(const std::shared_ptr<const VstModule>& module, const char* path)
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
int Time(const std::shared_ptr<const VstModule>& module)
{
  const struct
  {
    const char* name;
    int configuration;
  } cases[] = {{"defaults", 0}, {"all-bands", 0x3F}, {"oversampled", 0x7F}};
  for (const auto& c : cases)
  {
    std::unique_ptr<VstPlugin> plugin = Open(module, ConfigurationSettings(c.configuration), 2);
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
      for (int b = 0; b < blocks; ++b)
        plugin->ProcessReplacing(in.Arrays(), result.Arrays(), kBlock);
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
  const std::shared_ptr<const VstModule> module = VstModule::Load(argv[1], error);
  if (!module)
  {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (std::strcmp(argv[2], "--time") == 0) return Time(module);
  return RenderAll(module, argv[2]);
}

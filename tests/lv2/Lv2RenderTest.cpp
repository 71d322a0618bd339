// The LV2 binary, loaded through lilv as a host loads it, against the VST 2.4
// module: the same bits in every configuration of the sections, the same
// presets, and blocks of one frame and in-place buffers.
#include "core/IParameter.h"
#include "host/Lv2Plugin.h"
#include "host/VstPlugin.h"
#include "plug/EqParameterTable.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/RenderConfigurations.h"
#include "tests/support/EveryHostMode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr const char* kBundle = "./orvel-eq.lv2";
constexpr const char* kVstModule = "./orvel-eq.so";
constexpr int kBlock = 512;
constexpr int kBlocks = 3;
constexpr int kFrames = kBlock * kBlocks;
using render_configurations::kSections;

using Normalised = std::array<float, ParamCount>;

// The configurations the VST 2.4 cross-platform renders cover: each bit
// switches one section on (high-pass, the four bands, the output gain,
// oversampling), frequencies away from the defaults. The values are floats
// a VST 2.4 host sends whose plain values LV2 carries exactly (multiples of
// 1/64 on ranges of 40 and 30 dB), near the dB values of those renders.
Normalised Configuration(int configuration)
{
  Normalised n = {0.0f, 2 / 3.0f, 0.5f, 0.8f, 0.5f, 5 / 6.0f, 0.5f, 0.5f, 2 / 3.0f, 0.0f};
  const EqParam params[kSections] = {ParamHpf,       ParamLowShelfLevel,  ParamMid1Level,
                                     ParamMid2Level, ParamHighShelfLevel, ParamGain,
                                     ParamOversample};
  const float on[kSections] = {0.6f, 47 / 64.0f, 13 / 64.0f, 39 / 64.0f, 21 / 64.0f, 0.5f, 1.0f};
  for (int b = 0; b < kSections; ++b)
    if (configuration & (1 << b)) n[params[b]] = on[b];
  return n;
}

// The plain value the parameter's own mapping gives for a normalised one.
float PlainValue(const EqParameterRow& row, float normalised)
{
  IParameter param;
  if (row.kind == IParameter::KindContinuous)
    param.DefineContinuous(row.name, row.defaultValue, row.min, row.max, row.step, row.label);
  else
    param.DefineEnumerated(row.name, int(row.defaultValue), row.stepCount);
  param.SetFromNormalized(normalised);
  const float plain = float(param.Value());
  EXPECT_EQ(double(plain), param.Value()) << row.name << " is not carried exactly";
  return plain;
}

std::vector<std::vector<float>> Input(int frames, uint32_t seed)
{
  std::vector<std::vector<float>> in(2, std::vector<float>(size_t(frames)));
  uint32_t state = seed;
  for (int i = 0; i < frames; ++i)
    for (auto& channel : in) channel[size_t(i)] = float(render_configurations::Sample(state, i));
  return in;
}

// Bit patterns, so that NaNs compare.
std::vector<uint32_t> Bits(const std::vector<std::vector<float>>& channels)
{
  std::vector<uint32_t> bits;
  for (const auto& channel : channels)
    for (float v : channel)
    {
      uint32_t b;
      std::memcpy(&b, &v, sizeof b);
      bits.push_back(b);
    }
  return bits;
}

class Lv2Render : public ::testing::Test
{
protected:
  std::unique_ptr<Lv2Plugin> LoadLv2(const Normalised& n, double rate = 48000.0)
  {
    std::string error;
    std::unique_ptr<Lv2Plugin> plug = Lv2Plugin::Load(kBundle, rate, error);
    EXPECT_TRUE(plug) << error;
    if (plug) SetControls(*plug, n);
    return plug;
  }
  static void SetControls(Lv2Plugin& plug, const Normalised& n)
  {
    for (const EqParameterRow& row : kEqParameters)
      plug.SetControl(row.index, PlainValue(row, n[row.index]));
  }
  std::unique_ptr<VstPlugin> LoadVst(const Normalised& n, double rate = 48000.0)
  {
    std::string error;
    std::unique_ptr<VstPlugin> plug = VstPlugin::Load(kVstModule, error);
    EXPECT_TRUE(plug) << error;
    if (!plug) return nullptr;
    plug->Prepare(rate, kBlock);
    plug->SetMainsOn(true);
    for (int i = 0; i < ParamCount; ++i) plug->SetParameter(i, n[size_t(i)]);
    return plug;
  }

  // The input rendered in blocks of the given length.
  static std::vector<std::vector<float>> RenderLv2(Lv2Plugin& plug,
                                                   const std::vector<std::vector<float>>& in,
                                                   int block, bool inPlace = false)
  {
    std::vector<std::vector<float>> out = in;
    const int frames = int(in[0].size());
    std::vector<std::vector<float>> source = in;
    for (int start = 0; start < frames; start += block)
    {
      const uint32_t count = uint32_t(std::min(block, frames - start));
      float* outputs[] = {&out[0][size_t(start)], &out[1][size_t(start)]};
      float* inputs[] = {&source[0][size_t(start)], &source[1][size_t(start)]};
      plug.Run(inPlace ? outputs : inputs, outputs, count);
    }
    return out;
  }
  static std::vector<std::vector<float>> RenderVst(VstPlugin& plug,
                                                   const std::vector<std::vector<float>>& in)
  {
    std::vector<std::vector<float>> source = in, out = in;
    for (int start = 0; start < int(in[0].size()); start += kBlock)
    {
      float* inputs[] = {&source[0][size_t(start)], &source[1][size_t(start)]};
      float* outputs[] = {&out[0][size_t(start)], &out[1][size_t(start)]};
      plug.ProcessReplacing(inputs, outputs, kBlock);
    }
    return out;
  }
};

TEST_F(Lv2Render, EveryConfigurationGivesTheVstModulesBits)
{
  for (int configuration = 0; configuration < (1 << kSections); ++configuration)
  {
    SCOPED_TRACE("configuration " + std::to_string(configuration));
    const Normalised n = Configuration(configuration);
    const auto in = Input(kFrames, 7u + uint32_t(configuration));
    std::unique_ptr<Lv2Plugin> lv2 = LoadLv2(n);
    std::unique_ptr<VstPlugin> vst = LoadVst(n);
    ASSERT_TRUE(lv2 && vst);
    ASSERT_EQ(Bits(RenderLv2(*lv2, in, kBlock)), Bits(RenderVst(*vst, in)));
  }
}

// A rate comes with instantiation; a control moved between blocks takes
// effect from the next block, as a VST 2.4 host's setParameter does.
TEST_F(Lv2Render, RatesAndControlChangesBetweenBlocks)
{
  for (double rate : {44100.0, 96000.0, 192000.0})
  {
    SCOPED_TRACE(rate);
    const auto in = Input(kBlock, 11);
    std::unique_ptr<Lv2Plugin> lv2 = LoadLv2(Configuration(0x3F), rate);
    std::unique_ptr<VstPlugin> vst = LoadVst(Configuration(0x3F), rate);
    ASSERT_TRUE(lv2 && vst);
    for (int configuration : {0x3F, 0x7F, 0x12, 0x12, 0x01})
    {
      const Normalised n = Configuration(configuration);
      SetControls(*lv2, n);
      for (int i = 0; i < ParamCount; ++i) vst->SetParameter(i, n[size_t(i)]);
      ASSERT_EQ(Bits(RenderLv2(*lv2, in, kBlock)), Bits(RenderVst(*vst, in))) << configuration;
    }
  }
}

TEST_F(Lv2Render, BlocksOfOneFrameAndInPlaceBuffersChangeNothing)
{
  for (int configuration : {0x00, 0x3F, 0x7F})
  {
    SCOPED_TRACE("configuration " + std::to_string(configuration));
    const Normalised n = Configuration(configuration);
    const auto in = Input(kFrames, 3);
    std::unique_ptr<VstPlugin> vst = LoadVst(n);
    std::unique_ptr<Lv2Plugin> single = LoadLv2(n);
    std::unique_ptr<Lv2Plugin> inPlace = LoadLv2(n);
    std::unique_ptr<Lv2Plugin> odd = LoadLv2(n);
    ASSERT_TRUE(vst && single && inPlace && odd);
    const std::vector<uint32_t> expected = Bits(RenderVst(*vst, in));
    EXPECT_EQ(Bits(RenderLv2(*single, in, 1)), expected);
    EXPECT_EQ(Bits(RenderLv2(*inPlace, in, kBlock, true)), expected);
    // Longer than the plug-in's own pieces of 1024 frames, and uneven.
    EXPECT_EQ(Bits(RenderLv2(*odd, in, 1500)), expected);
  }
}

// LV2 wants every activation to start without history.
TEST_F(Lv2Render, AReactivatedInstanceSoundsAsAFreshOne)
{
  const Normalised n = Configuration(0x7F);
  const auto in = Input(kBlock, 9);
  std::unique_ptr<Lv2Plugin> plug = LoadLv2(n);
  ASSERT_TRUE(plug);
  plug->Reactivate(); // before any block: nothing to forget
  const std::vector<uint32_t> fresh = Bits(RenderLv2(*plug, in, kBlock));
  ASSERT_NE(Bits(RenderLv2(*plug, in, kBlock)), fresh) << "the history should carry on";
  plug->Reactivate();
  EXPECT_EQ(Bits(RenderLv2(*plug, in, kBlock)), fresh);
}

// Hosts call from threads in floating-point modes of their own: each call
// runs in the fixed mode and hands the caller's back.
TEST_F(Lv2Render, CallsInEveryHostModeGiveTheDefaultModesBits)
{
  const Normalised n = Configuration(0x7F);
  const auto in = Input(kBlock, 5);
  ExpectEveryHostModeAsTheDefault<std::vector<uint32_t>>(
      [&](ModeCaller& caller, std::vector<uint32_t>& heard)
      {
        std::unique_ptr<Lv2Plugin> plug;
        std::string error;
        caller.In("instantiate", [&] { plug = Lv2Plugin::Load(kBundle, 48000.0, error); });
        ASSERT_TRUE(plug) << error;
        SetControls(*plug, n);
        std::vector<std::vector<float>> out;
        caller.In("connect and run", [&] { out = RenderLv2(*plug, in, 64); });
        caller.In("cleanup", [&] { plug.reset(); });
        heard = Bits(out);
      },
      [](const std::vector<uint32_t>& heard, const std::vector<uint32_t>& expected)
      { EXPECT_EQ(heard, expected); });
}

TEST_F(Lv2Render, PresetsApplyTheVstProgramsValues)
{
  std::unique_ptr<Lv2Plugin> lv2 = LoadLv2(Configuration(0));
  ASSERT_TRUE(lv2);
  const std::string prefix = lv2->Uri() + "#preset-";
  ASSERT_EQ(lv2->PresetUris().size(), 30u);
  for (int program = 0; program < 30; ++program)
  {
    SCOPED_TRACE("program " + std::to_string(program));
    // A fresh VST 2.4 instance switched to the program, as a host does.
    std::string error;
    std::unique_ptr<VstPlugin> fresh = VstPlugin::Load(kVstModule, error);
    ASSERT_TRUE(fresh) << error;
    fresh->Open();
    fresh->SetProgram(program);
    const std::vector<uint8_t> chunk = fresh->GetChunk(ChunkKind::Program);
    ASSERT_EQ(chunk.size(), 8u + 8u * ParamCount);

    SetControls(*lv2, Configuration(0x7F));
    ASSERT_TRUE(lv2->ApplyPreset(prefix + std::to_string(program + 1)));
    for (int i = 0; i < ParamCount; ++i)
    {
      double value;
      std::memcpy(&value, chunk.data() + 8 + 8 * i, sizeof value);
      EXPECT_EQ(double(lv2->ControlValue(i)), value) << kEqParameters[i].name;
    }
  }
}

} // namespace

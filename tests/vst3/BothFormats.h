#pragma once

#include "core/IStateChunk.h"
#include "host/Vst3Plugin.h"
#include "host/VstModule.h"
#include "host/VstPlugin.h"
#include "plug/EqParameterTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The built VST 2.4 module and the built VST3 bundle, each loaded once per
// test program, with fresh instances of either on demand.
class BothFormats : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    std::string error;
    vst2Module = VstModule::Load(ORVEL_VST2_PATH, error);
    ASSERT_TRUE(vst2Module) << error;
    // A bundle from elsewhere (an unpacked release) may stand in for the build's.
    const char* bundle = std::getenv("ORVEL_VST3_BUNDLE");
    vst3Module = Vst3Module::Load(bundle && *bundle ? bundle : ORVEL_VST3_PATH, error);
    ASSERT_TRUE(vst3Module) << error;
  }
  static void TearDownTestSuite()
  {
    vst2Module.reset();
    vst3Module.reset();
  }

  static std::unique_ptr<VstPlugin> NewVst2()
  {
    std::string error;
    auto plugin = VstPlugin::Create(vst2Module, error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
  }
  static std::unique_ptr<Vst3Plugin> NewVst3()
  {
    std::string error;
    auto plugin = Vst3Plugin::Create(vst3Module, error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
  }

  // The state chunk of these plain values, as the VST 2.4 build writes it.
  static std::vector<uint8_t> ChunkOf(const double* values)
  {
    IStateChunk chunk;
    EXPECT_TRUE(BuildParameterChunk(chunk, values, ParamCount));
    return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
  }

  // The normalised value of a plain one, from the parameter's definition,
  // as the float a VST 2.4 host sends.
  static float NormalizedFloat(int param, double plain)
  {
    const EqParameterRow& row = kEqParameters[param];
    return static_cast<float>((plain - row.min) / (row.max - row.min));
  }

  static inline std::shared_ptr<VstModule> vst2Module;
  static inline std::shared_ptr<Vst3Module> vst3Module;
};

// The plug-in as a user gets it from a release archive: loaded through its
// exported entry from the unpacked file, it says who it is and plays.
#include "host/BlockRenderer.h"
#include "host/VstPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

TEST(ReleaseModule, LoadsFromTheUnpackedFileSaysWhoItIsAndPlays)
{
  const char* path = std::getenv("ORVEL_RELEASE_MODULE");
  ASSERT_NE(path, nullptr) << "ORVEL_RELEASE_MODULE names the unpacked module";
  std::string error;
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Load(path, error);
  ASSERT_TRUE(plugin) << error;
  plugin->Prepare(44100, 256);
  EXPECT_EQ(plugin->UniqueId(), VstFourChars('7', 'k', 'q', '3'));
  EXPECT_EQ(plugin->EffectName(), "Orvel EQ");
  EXPECT_EQ(plugin->VendorString(), "Tarvossa Audio");
  EXPECT_EQ(plugin->NumParams(), 10);
  EXPECT_EQ(plugin->NumPrograms(), 30);

  // At its defaults the equalizer adds a hundredth of the sine of its input.
  std::vector<double> in(2 * 1024), out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.5 * std::sin(0.01 * double(i / 2));
  BlockRenderer renderer(*plugin, 256, Precision::Single);
  plugin->SetMainsOn(true);
  ASSERT_TRUE(renderer.Render(in.data(), 2, out.data(), in.size() / 2));
  plugin->SetMainsOn(false);
  for (std::size_t i = 0; i < in.size(); ++i)
    ASSERT_NEAR(out[i], in[i] + 0.01 * std::sin(in[i]), 1e-6) << i;
}

// orvel-eq.clap as a user gets it from a release archive: loaded through
// clap_entry from the unpacked file, it says who it is and plays.
#include "host/ClapPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

TEST(ReleaseClap, LoadsFromTheUnpackedFileSaysWhoItIsAndPlays)
{
  const char* path = std::getenv("ORVEL_RELEASE_CLAP");
  ASSERT_NE(path, nullptr) << "ORVEL_RELEASE_CLAP names the unpacked orvel-eq.clap";
  std::string error;
  std::unique_ptr<ClapPlugin> plugin = ClapPlugin::Load(path, error);
  ASSERT_TRUE(plugin) << error;
  EXPECT_STREQ(plugin->Plugin().desc->id, "com.tarvossa.orvel-eq");
  EXPECT_STREQ(plugin->Plugin().desc->name, "Orvel EQ");
  EXPECT_STREQ(plugin->Plugin().desc->vendor, "Tarvossa Audio");
  ASSERT_NE(plugin->Params(), nullptr);
  EXPECT_EQ(plugin->Params()->count(&plugin->Plugin()), 10u);

  // At its defaults the equalizer adds a hundredth of the sine of its input.
  constexpr int kFrames = 256;
  std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
  for (int i = 0; i < kFrames; ++i) left[i] = right[i] = float(0.5 * std::sin(0.01 * i));
  float* in[2] = {left.data(), right.data()};
  float* out[2] = {outLeft.data(), outRight.data()};
  ASSERT_TRUE(plugin->Activate(44100, 1, kFrames));
  ASSERT_TRUE(plugin->StartProcessing());
  ASSERT_EQ(plugin->ProcessWithEvents(in, out, kFrames), CLAP_PROCESS_CONTINUE);
  for (int i = 0; i < kFrames; ++i)
    ASSERT_NEAR(outLeft[i], left[i] + 0.01 * std::sin(left[i]), 1e-6) << i;
  EXPECT_EQ(outLeft, outRight);
}

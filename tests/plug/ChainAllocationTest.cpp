#include "tests/support/AllocationCounter.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/plug/HostedChain.h"
#include "tests/support/MallocCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// Allocations seen, by either counter.
long Allocations()
{
  return AllocationCount() + MallocCount();
}

void* volatile kept;

struct Config
{
  const char* what;
  ChainSettings settings;
  int inputs, outputs;
};

std::vector<Config> Configs()
{
  ChainSettings all = DefaultSettings();
  all[ParamHpf] = 4;
  all[ParamLowShelfLevel] = 3;
  all[ParamMid1Level] = -8;
  all[ParamMid2Level] = 11;
  all[ParamHighShelfLevel] = -2;
  all[ParamGain] = 6;
  ChainSettings oversampled = all;
  oversampled[ParamOversample] = 1;
  return {
      {"defaults", DefaultSettings(), 2, 2},
      {"all bands", all, 2, 2},
      {"all bands oversampled", oversampled, 2, 2},
      {"mono, all bands", all, 1, 2},
      {"mono out and in, oversampled", oversampled, 1, 1},
  };
}

} // namespace

TEST(ChainAllocation, TheCountersSeeAllocations)
{
  long before = AllocationCount();
  kept = new int(3);
  EXPECT_GT(AllocationCount(), before);
  delete static_cast<int*>(kept);
  if (!MallocCounted()) GTEST_SKIP() << "malloc is not counted with this C library";
  before = MallocCount();
  kept = std::malloc(24);
  EXPECT_GT(MallocCount(), before);
  std::free(kept);
}

TEST(ChainAllocation, TheAudioEntriesAllocateNothing)
{
  // Up to the announced block size of 1024 and beyond it.
  const int sizes[] = {1, 64, 1023, 1024, 1025, 5000};
  const int longest = 5000;
  for (const Config& config : Configs())
  {
    HostedChain host;
    host.Load(config.settings);
    host.Arrange(config.inputs, config.outputs);
    const Channels signal = TestSignal(longest, 2);
    ChannelBuffers<float> floats(signal), floatOut(2, longest);
    ChannelBuffers<double> doubles(signal), doubleOut(2, longest);
    AEffect* effect = host.Effect();

    const long before = Allocations();
    for (int frames : sizes)
    {
      effect->processReplacing(effect, floats.Arrays(), floatOut.Arrays(), frames);
      effect->process(effect, floats.Arrays(), floatOut.Arrays(), frames);
      effect->processDoubleReplacing(effect, doubles.Arrays(), doubleOut.Arrays(), frames);
    }
    EXPECT_EQ(Allocations(), before) << config.what;
    EXPECT_NE(doubleOut.samples[0][longest - 1], 0.0) << config.what << ": the blocks did not run";
  }
}

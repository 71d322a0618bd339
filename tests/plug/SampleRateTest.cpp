// A host may set any sample rate, even a hugely negative one: designing the
// bands at it must not overflow (the sanitizer suite catches that), and once
// a real rate follows, nothing of it is left. Found by fuzzing: fuzz/smoke
// replays the input from fuzz/regressions/.
#include "plug/velmarra.h"
#include "tests/support/ChannelBuffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr int kFrames = 256;

void Prepare(AEffect* effect, float sampleRate)
{
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, sampleRate);
  effect->setParameter(effect, ParamOversample, 1.0f);
  effect->setParameter(effect, ParamMid1Level, 0.9f);
}

std::vector<double> Render(AEffect* effect)
{
  ChannelBuffers<double> in(2, kFrames), out(2, kFrames);
  for (int i = 0; i < kFrames; ++i)
  {
    in.samples[0][i] = (i % 17) / 17.0 - 0.5;
    in.samples[1][i] = (i % 5) / 10.0;
  }
  effect->processDoubleReplacing(effect, in.Arrays(), out.Arrays(), kFrames);
  std::vector<double> both = out.samples[0];
  both.insert(both.end(), out.samples[1].begin(), out.samples[1].end());
  return both;
}

TEST(SampleRate, AnAbsurdRateLeavesNoTraceOnceARealOneIsSet)
{
  velmarra fresh(nullptr);
  Prepare(fresh.Effect(), 48000.0f);

  velmarra plug(nullptr);
  Prepare(plug.Effect(), -3.0e9f);
  Prepare(plug.Effect(), 48000.0f);

  EXPECT_EQ(Render(plug.Effect()), Render(fresh.Effect()));
}

} // namespace

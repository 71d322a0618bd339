#include "tests/e2e/LoadedPlugin.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/EffectSetup.h"
#include "math/CrMath.h"

#include <cmath>
#include <vector>

namespace
{

// The equalizer at its defaults adds a hundredth of the sine of the input,
// limited to -1..1.
double AtDefaults(double x)
{
  const double clipped = x > -1.0 ? (x < 1.0 ? x : 1.0) : -1.0;
  return x + 0.01 * crmath::Sin(clipped);
}

std::vector<double> Ramp(int frames, double from, double to)
{
  std::vector<double> v(frames);
  for (int i = 0; i < frames; ++i) v[i] = from + (to - from) * i / (frames - 1);
  return v;
}

// The same samples in every channel, and silent outputs.
struct FloatBlock
{
  explicit FloatBlock(const std::vector<double>& samples, int channels = 2)
    : in(std::vector<std::vector<double>>(channels, samples)),
      out(channels, static_cast<int>(samples.size()))
  {
  }
  ChannelBuffers<float> in, out;
};

} // namespace

class Process : public LoadedPlugin
{
protected:
  void SetUp() override
  {
    LoadedPlugin::SetUp();
    plug->Prepare(44100.0, 512);
    plug->SetMainsOn(true);
  }
};

TEST_F(Process, DoublePathAtDefaultsAddsTheSineTerm)
{
  std::vector<double> left = {0.5, 0.0, 1.0, 2.5, -1.0, -3.0, 0.25};
  std::vector<double> right = {-0.5, 0.75, 0.0, -0.25, 1.5, 0.1, -0.9};
  std::vector<double> outL(left.size()), outR(right.size());
  double* in[] = {left.data(), right.data()};
  double* out[] = {outL.data(), outR.data()};
  ASSERT_TRUE(plug->ProcessDoubleReplacing(in, out, int(left.size())));
  EXPECT_EQ(outL[0], 0.5047942553860421);
  for (size_t i = 0; i < left.size(); ++i)
  {
    EXPECT_EQ(outL[i], AtDefaults(left[i])) << i;
    EXPECT_EQ(outR[i], AtDefaults(right[i])) << i;
  }
}

TEST_F(Process, ReplacingOverwritesAndAccumulatingAdds)
{
  const std::vector<double> input = Ramp(300, -1.2, 1.2);
  FloatBlock replaced(input);
  for (auto& channel : replaced.out.samples) std::fill(channel.begin(), channel.end(), 7.0f);
  ASSERT_TRUE(plug->ProcessReplacing(replaced.in.Arrays(), replaced.out.Arrays(), 300));

  FloatBlock added(input);
  for (auto& channel : added.out.samples) std::fill(channel.begin(), channel.end(), 0.5f);
  ASSERT_TRUE(plug->Process(added.in.Arrays(), added.out.Arrays(), 300));

  for (int c = 0; c < 2; ++c)
  {
    for (int i = 0; i < 300; ++i)
    {
      const float expected = float(AtDefaults(double(float(input[i]))));
      ASSERT_EQ(replaced.out.samples[c][i], expected) << c << ":" << i;
      ASSERT_EQ(added.out.samples[c][i], 0.5f + expected) << c << ":" << i;
    }
  }
}

TEST_F(Process, BlocksLongerThanAnnouncedArrivePiecewiseAndWhole)
{
  // Two instances with the high-pass and a band on, so the filters' memory
  // shows any sample that went missing or was processed twice.
  std::string error;
  std::unique_ptr<VstPlugin> reference = VstPlugin::Load(ORVEL_MODULE_PATH, error);
  ASSERT_TRUE(reference) << error;
  reference->Prepare(44100.0, 4096);
  plug->SetBlockSize(64);
  for (VstPlugin* p : {plug.get(), reference.get()})
  {
    p->SetParameter(0, 0.6f);
    p->SetParameter(4, 0.9f);
  }
  const int frames = 1000;
  std::vector<double> input(frames);
  for (int i = 0; i < frames; ++i) input[i] = 0.6 * std::sin(i * 0.05) + 0.3 * std::sin(i * 0.9);
  FloatBlock piecewise(input), whole(input);
  ASSERT_TRUE(plug->ProcessReplacing(piecewise.in.Arrays(), piecewise.out.Arrays(), frames));
  ASSERT_TRUE(reference->ProcessReplacing(whole.in.Arrays(), whole.out.Arrays(), frames));
  EXPECT_EQ(piecewise.out.samples, whole.out.samples);
}

TEST_F(Process, ZeroFramesWriteNothing)
{
  FloatBlock block({0.5});
  block.out.samples[0][0] = 3.0f;
  ASSERT_TRUE(plug->ProcessReplacing(block.in.Arrays(), block.out.Arrays(), 0));
  EXPECT_EQ(block.out.samples[0][0], 3.0f);
}

TEST_F(Process, OneInputArrangementProcessesInMono)
{
  // A stereo block first, so the right channel's buffers hold audio.
  FloatBlock stereo(Ramp(3, 0.3, 0.9));
  ASSERT_TRUE(plug->ProcessReplacing(stereo.in.Arrays(), stereo.out.Arrays(), 3));

  EXPECT_TRUE(ArrangeSpeakers(*plug, 1, 2));

  // Only one host input array is consumed: the second pointer is never read.
  std::vector<float> left = {0.5f, -0.25f, 0.75f};
  std::vector<float> outL(3, 9.0f), outR(3, 9.0f);
  float* inputs[] = {left.data(), nullptr};
  float* outputs[] = {outL.data(), outR.data()};
  for (int block = 0; block < 2; ++block)
  {
    ASSERT_TRUE(plug->ProcessReplacing(inputs, outputs, 3));
    for (int i = 0; i < 3; ++i)
    {
      EXPECT_EQ(outL[i], float(AtDefaults(left[i]))) << i;
      // Nothing is processed for the right output: it is silent, not the
      // stereo block replayed.
      EXPECT_EQ(outR[i], 0.0f) << i;
    }
  }
}

TEST_F(Process, ParametersRoundTripInNormalizedForm)
{
  plug->SetParameter(0, 0.5f); // six values: 2.5 rounds up to 3
  EXPECT_FLOAT_EQ(plug->GetParameter(0), 0.6f);
  EXPECT_EQ(plug->ParameterDisplay(0), "80 Hz");
  plug->SetParameter(8, 0.5f);
  EXPECT_EQ(plug->ParameterDisplay(8), "-5.0");
  EXPECT_FLOAT_EQ(plug->GetParameter(8), 0.5f);
  EXPECT_EQ(plug->GetParameter(-1), 0.0f);
  EXPECT_EQ(plug->GetParameter(10), 0.0f);
}

TEST_F(Process, HostValuesOutsideTheRangeAreLimited)
{
  struct Row
  {
    float value;
    const char* hpf;
  };
  const Row rows[] = {{2.0f, "300 Hz"},
                      {-1.0f, "Off"},
                      {std::nanf(""), "Off"},
                      {INFINITY, "300 Hz"},
                      {-INFINITY, "Off"}};
  for (const Row& row : rows)
  {
    plug->SetParameter(0, 0.4f);
    plug->SetParameter(0, row.value);
    EXPECT_EQ(plug->ParameterDisplay(0), row.hpf) << row.value;
    const float normalized = plug->GetParameter(0);
    EXPECT_GE(normalized, 0.0f);
    EXPECT_LE(normalized, 1.0f);
  }
  plug->SetParameter(10, 0.5f);
  plug->SetParameter(-1, 0.5f);
}

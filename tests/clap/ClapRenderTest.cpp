// Sound through orvel-eq.clap against the VST 2.4 module of the same build:
// the same bits in every configuration with no event inside a block, and
// parameter events that take effect at their frames, as the VST 2.4 module
// gives when its blocks are cut at those frames and its parameters set in
// between. Bad event lists get a defined answer.
#include "host/VstPlugin.h"
#include "tests/clap/ClapTestModule.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/MallocCounter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

constexpr double kRate = 48000;
constexpr int kBlock = 512;
constexpr int kSections = 7;

// One change as both formats carry it exactly: the VST 2.4 float and the
// CLAP plain value.
struct Change
{
  uint32_t time;
  int param;
  float normalized;
};

double PlainOf(const Change& c)
{
  return PlainOfFloat(c.param, c.normalized);
}

float StepFloat(int param, int step)
{
  return float(step / kEqParameters[param].max);
}

float LevelFloat(int param, double plain)
{
  const EqParameterRow& row = kEqParameters[param];
  return float((plain - row.min) / (row.max - row.min));
}

// Each bit switches one section on, frequencies away from the defaults.
std::vector<Change> Configuration(int configuration)
{
  std::vector<Change> c = {{0, ParamLowShelfFreq, StepFloat(ParamLowShelfFreq, 2)},
                           {0, ParamMid1Freq, StepFloat(ParamMid1Freq, 4)},
                           {0, ParamMid2Freq, StepFloat(ParamMid2Freq, 5)}};
  const Change on[kSections] = {{0, ParamHpf, StepFloat(ParamHpf, 3)},
                                {0, ParamLowShelfLevel, LevelFloat(ParamLowShelfLevel, 9.5)},
                                {0, ParamMid1Level, LevelFloat(ParamMid1Level, -12)},
                                {0, ParamMid2Level, LevelFloat(ParamMid2Level, 4.3)},
                                {0, ParamHighShelfLevel, LevelFloat(ParamHighShelfLevel, -7.1)},
                                {0, ParamGain, LevelFloat(ParamGain, -5)},
                                {0, ParamOversample, 1.0f}};
  for (int b = 0; b < kSections; ++b)
    if (configuration & (1 << b)) c.push_back(on[b]);
  return c;
}

// Integer arithmetic only, so every platform makes the same input; now and
// then a subnormal, a signed zero or a large value.
template <class Sample>
void FillInput(ChannelBuffers<Sample>& in, uint32_t seed)
{
  uint32_t state = seed;
  const double specials[] = {5e-324, -0.0, 1e30, 1.0, -1.0};
  for (auto& channel : in.samples)
    for (size_t i = 0; i < channel.size(); ++i)
    {
      state = state * 1664525u + 1013904223u;
      const double v = i % 97 == 13 ? specials[(i / 97) % 5]
                                    : double(int32_t(state >> 8) - (1 << 23)) / double(1 << 22);
      channel[i] = static_cast<Sample>(v);
    }
}

template <class Sample>
std::vector<uint8_t> Bytes(const ChannelBuffers<Sample>& buffers)
{
  std::vector<uint8_t> bytes;
  for (const auto& channel : buffers.samples)
  {
    const auto* from = reinterpret_cast<const uint8_t*>(channel.data());
    bytes.insert(bytes.end(), from, from + channel.size() * sizeof(Sample));
  }
  return bytes;
}

class ClapRender : public ClapTest
{
protected:
  void SetUp() override
  {
    ClapTest::SetUp();
    std::string error;
    vst = VstPlugin::Load(kVstModulePath, error);
    ASSERT_TRUE(vst) << error;
    vst->Prepare(kRate, kBlock);
    vst->SetMainsOn(true);
    ASSERT_TRUE(clap->Activate(kRate, 1, kBlock));
  }

  // Both modules afresh, with the faults of the instance before counted.
  void Fresh()
  {
    TearDown();
    SetUp();
  }

  void SetBoth(const std::vector<Change>& changes)
  {
    ClapInputEvents in;
    ClapOutputEvents out;
    for (const Change& c : changes)
    {
      vst->SetParameter(c.param, c.normalized);
      in.AddValue(0, c.param, PlainOf(c));
    }
    clap->Flush(in, out);
    EXPECT_TRUE(out.Events().empty());
  }

  // The VST 2.4 module's block cut at each change's frame, the changes set
  // in between: what a change at its frame means.
  template <class Sample>
  void VstBlockWithChanges(ChannelBuffers<Sample>& in, ChannelBuffers<Sample>& out,
                           const std::vector<Change>& changes)
  {
    uint32_t done = 0;
    for (const Change& c : changes)
    {
      if (c.time > done) VstRange(in, out, done, c.time - done);
      done = std::max(done, c.time);
      vst->SetParameter(c.param, c.normalized);
    }
    if (done < uint32_t(kBlock)) VstRange(in, out, done, kBlock - done);
  }

  template <class Sample>
  void VstRange(ChannelBuffers<Sample>& in, ChannelBuffers<Sample>& out, uint32_t start,
                uint32_t frames)
  {
    Sample* inputs[2] = {in.Arrays()[0] + start, in.Arrays()[1] + start};
    Sample* outputs[2] = {out.Arrays()[0] + start, out.Arrays()[1] + start};
    if constexpr (sizeof(Sample) == sizeof(float))
      vst->ProcessReplacing(inputs, outputs, int(frames));
    else
      vst->ProcessDoubleReplacing(inputs, outputs, int(frames));
  }

  template <class Sample>
  clap_process_status ClapBlock(ChannelBuffers<Sample>& in, ChannelBuffers<Sample>& out,
                                const ClapInputEvents* events = nullptr)
  {
    return clap->ProcessWithEvents(in.Arrays(), out.Arrays(), kBlock, events);
  }

  // A block without events, one with these events (expected: the VST 2.4
  // module with the given changes), and one more without.
  template <class Sample>
  void ExpectBlocks(const ClapInputEvents& events, const std::vector<Change>& expected)
  {
    ASSERT_TRUE(clap->StartProcessing());
    for (int block = 0; block < 3; ++block)
    {
      SCOPED_TRACE(block);
      ChannelBuffers<Sample> in(2, kBlock), vstOut(2, kBlock), clapOut(2, kBlock, 9.0);
      FillInput(in, 11u + block);
      if (block == 1)
        VstBlockWithChanges(in, vstOut, expected);
      else
        VstRange(in, vstOut, 0, kBlock);
      EXPECT_EQ(ClapBlock(in, clapOut, block == 1 ? &events : nullptr), CLAP_PROCESS_CONTINUE);
      EXPECT_TRUE(Bytes(clapOut) == Bytes(vstOut));
    }
  }

  std::unique_ptr<VstPlugin> vst;
};

TEST_F(ClapRender, EveryConfigurationGivesTheVstBitsInFloatAndDouble)
{
  int differing = 0;
  for (int configuration = 0; configuration < (1 << kSections); ++configuration)
  {
    Fresh();
    SetBoth(Configuration(configuration));
    ASSERT_TRUE(clap->StartProcessing());
    for (int block = 0; block < 3; ++block)
    {
      ChannelBuffers<float> in(2, kBlock), vstOut(2, kBlock), clapOut(2, kBlock);
      ChannelBuffers<double> in64(2, kBlock), vstOut64(2, kBlock), clapOut64(2, kBlock);
      FillInput(in, 7u + configuration + block);
      FillInput(in64, 3u + configuration + block);
      VstRange(in, vstOut, 0, kBlock);
      ClapBlock(in, clapOut);
      VstRange(in64, vstOut64, 0, kBlock);
      ClapBlock(in64, clapOut64);
      if (Bytes(clapOut) != Bytes(vstOut) || Bytes(clapOut64) != Bytes(vstOut64)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(ClapRender, InPlaceBuffersGiveTheSameBits)
{
  SetBoth(Configuration(0x7F));
  ASSERT_TRUE(clap->StartProcessing());
  ChannelBuffers<float> in(2, kBlock), vstOut(2, kBlock), shared(2, kBlock);
  FillInput(in, 5);
  FillInput(shared, 5);
  VstRange(in, vstOut, 0, kBlock);
  clap->ProcessWithEvents(shared.Arrays(), shared.Arrays(), kBlock);
  EXPECT_TRUE(Bytes(shared) == Bytes(vstOut));
}

TEST_F(ClapRender, ChangesTakeEffectAtTheirFrames)
{
  const float gainUp = LevelFloat(ParamGain, 6.5);
  const float lowCut = LevelFloat(ParamLowShelfLevel, -13.25);
  const struct
  {
    const char* name;
    std::vector<Change> changes;
  } cases[] = {
      {"one level", {{100, ParamGain, gainUp}}},
      {"first and last frame",
       {{0, ParamLowShelfLevel, lowCut}, {511, ParamMid2Level, LevelFloat(ParamMid2Level, 18)}}},
      {"steps and switch",
       {{64, ParamHpf, StepFloat(ParamHpf, 5)},
        {64, ParamOversample, 1.0f},
        {300, ParamMid1Freq, StepFloat(ParamMid1Freq, 0)},
        {301, ParamOversample, 0.0f}}},
      {"one parameter twice", {{10, ParamGain, gainUp}, {400, ParamGain, 0.0f}}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Fresh();
    ClapInputEvents events;
    for (const Change& change : c.changes)
      events.AddValue(change.time, change.param, PlainOf(change));
    ExpectBlocks<float>(events, c.changes);
    ExpectBlocks<double>(events, c.changes);
  }
}

TEST_F(ClapRender, MoreChangesThanOnePassHoldsEachKeepTheirFrame)
{
  ClapInputEvents events;
  std::vector<Change> changes;
  for (uint32_t t = 0; t < 500; ++t)
  {
    const Change c{t, t % 2 ? ParamGain : ParamHighShelfLevel, float((t % 7) / 8.0)};
    changes.push_back(c);
    events.AddValue(c.time, c.param, PlainOf(c));
  }
  ExpectBlocks<float>(events, changes);
}

// Values a host should not send are limited as the VST 2.4 module limits a
// normalised value; stepped values are cut to their step.
TEST_F(ClapRender, ValuesOutsideTheRangeAreLimited)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ClapInputEvents events;
  events.AddValue(20, ParamGain, 1e9);
  events.AddValue(40, ParamLowShelfLevel, -inf);
  events.AddValue(60, ParamMid1Level, nan);
  events.AddValue(80, ParamHpf, 3.99);
  events.AddValue(90, ParamMid2Freq, 17);
  events.AddValue(95, ParamHighShelfLevel, inf);
  ExpectBlocks<float>(events, {{20, ParamGain, 1.0f},
                               {40, ParamLowShelfLevel, 0.0f},
                               {60, ParamMid1Level, 0.0f},
                               {80, ParamHpf, StepFloat(ParamHpf, 3)},
                               {90, ParamMid2Freq, 1.0f},
                               {95, ParamHighShelfLevel, 1.0f}});
}

// A change timed before an earlier one takes effect at the earlier one's
// frame; one timed past the block at its end.
TEST_F(ClapRender, OutOfOrderAndLateTimesHaveADefinedFrame)
{
  const float up = LevelFloat(ParamGain, 4);
  const float down = LevelFloat(ParamMid1Level, -9);
  ClapInputEvents events;
  events.AddValue(300, ParamGain, PlainOfFloat(ParamGain, up));
  events.AddValue(100, ParamMid1Level, PlainOfFloat(ParamMid1Level, down));
  events.AddValue(5000, ParamHighShelfLevel,
                  PlainOfFloat(ParamHighShelfLevel, LevelFloat(ParamHighShelfLevel, 12)));
  ExpectBlocks<float>(events, {{300, ParamGain, up},
                               {300, ParamMid1Level, down},
                               {512, ParamHighShelfLevel, LevelFloat(ParamHighShelfLevel, 12)}});
}

TEST_F(ClapRender, EventsOfOtherKindsSpacesAndIdsChangeNothing)
{
  ClapInputEvents events;
  clap_event_param_value_t value{};
  value.header = {sizeof value, 10, 1, CLAP_EVENT_PARAM_VALUE, 0};
  value.param_id = ParamGain;
  value.value = 10;
  events.Add(&value, sizeof value); // another event space
  value.header.space_id = 0;
  value.header.type = CLAP_EVENT_PARAM_MOD;
  events.Add(&value, sizeof value); // not modulatable
  value.header.type = 99;
  events.Add(&value, sizeof value);
  value.header.type = CLAP_EVENT_PARAM_VALUE;
  value.header.size = sizeof(clap_event_header_t) + 8;
  events.Add(&value, sizeof value); // too short for a value
  value.header.size = sizeof value;
  for (clap_id id : {clap_id(ParamCount), clap_id(1000), CLAP_INVALID_ID})
  {
    value.param_id = id;
    events.Add(&value, sizeof value);
  }
  const uint8_t note[40] = {40, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
  events.Add(note, sizeof note); // a note-on, 40 bytes
  ExpectBlocks<float>(events, {});
  for (int p = 0; p < ParamCount; ++p) EXPECT_EQ(clap->Value(p), kEqParameters[p].defaultValue);
}

TEST_F(ClapRender, ChangesInFlushCountAsInProcess)
{
  ClapInputEvents events;
  events.AddValue(0, ParamGain, PlainOfFloat(ParamGain, 0.25f));
  ClapOutputEvents out;
  clap->Flush(events, out);
  EXPECT_EQ(clap->Value(ParamGain), PlainOfFloat(ParamGain, 0.25f));
  vst->SetParameter(ParamGain, 0.25f);
  ExpectBlocks<float>(ClapInputEvents(), {});
}

TEST_F(ClapRender, ABlockWithoutUsableBuffersIsAnErrorThatKeepsItsChanges)
{
  ASSERT_TRUE(clap->StartProcessing());
  ClapInputEvents events;
  events.AddValue(0, ParamGain, 3);
  EXPECT_EQ(clap->ProcessWithEvents(static_cast<float**>(nullptr), nullptr, kBlock, &events),
            CLAP_PROCESS_ERROR);
  EXPECT_EQ(clap->Value(ParamGain), 3);
}

TEST_F(ClapRender, TheAudioPathAllocatesNothing)
{
  ClapInputEvents many, none;
  for (uint32_t t = 0; t < 700; ++t) many.AddValue(t % kBlock, t % ParamCount, t % 3);
  ClapOutputEvents out;
  ChannelBuffers<float> in(2, kBlock), result(2, kBlock);
  ChannelBuffers<double> in64(2, kBlock), result64(2, kBlock);
  ASSERT_TRUE(clap->StartProcessing());
  clap->ProcessWithEvents(in.Arrays(), result.Arrays(), kBlock, &none, &out);
  const long before = AllocationCount() + MallocCount();
  for (int block = 0; block < 4; ++block)
  {
    clap->ProcessWithEvents(in.Arrays(), result.Arrays(), kBlock, &many, &out);
    clap->ProcessWithEvents(in64.Arrays(), result64.Arrays(), kBlock, &many, &out);
    clap->ProcessWithEvents(in.Arrays(), result.Arrays(), kBlock, &none, &out);
  }
  clap->StopProcessing();
  clap->Flush(many, out);
  EXPECT_EQ(AllocationCount() + MallocCount(), before);
  EXPECT_TRUE(out.Events().empty());
}

} // namespace

// A host that breaks the rules: audio before the effect is opened or after it
// is switched off, block sizes of nothing or of everything, blocks longer than
// announced, sample rates no converter has, parameter values outside 0..1 and
// effClose while the editor is up. Each gets a defined answer and leaves the
// plug-in with finite sound and parameters inside their ranges.
#include "tests/reliability/EqParamTable.h"
#include "math/CrMath.h"
#include "tests/reliability/HostedPlug.h"
#include "plug/velmarra.h"
#include "editor/IControl.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/ProcessEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

// What the host's output arrays hold before a call.
constexpr double kUntouched = 0.75;

using Outputs = std::vector<std::vector<double>>;

// Two tones, different in each channel, with a spike beyond -1..1 now and
// then; frame numbers count on from earlier blocks.
double Signal(int channel, long frame)
{
  if (frame % 331 == 0) return channel ? -1.4 : 1.4;
  return 0.6 * std::sin(0.031 * frame * (channel + 1)) + 0.3 * std::sin(0.77 * frame);
}

// One call of the entry with two input and two output arrays of at least one
// sample, whatever frames says; the outputs come back as doubles.
Outputs RunBlock(AEffect* effect, ProcessEntry entry, int frames, long firstFrame = 0)
{
  const int length = std::max(frames, 1);
  Outputs signal(2, std::vector<double>(length));
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < length; ++i) signal[c][i] = Signal(c, firstFrame + i);
  if (entry == ProcessEntry::Double)
  {
    ChannelBuffers<double> in(signal), out(2, length, kUntouched);
    effect->processDoubleReplacing(effect, in.Arrays(), out.Arrays(), frames);
    return out.Values();
  }
  ChannelBuffers<float> in(signal), out(2, length, kUntouched);
  auto* process = entry == ProcessEntry::Replacing ? effect->processReplacing : effect->process;
  process(effect, in.Arrays(), out.Arrays(), frames);
  return out.Values();
}

// Every band at work, so that any difference in design or history shows.
std::vector<double> AllBands(double oversample = 0)
{
  return {4, 2, 12.5, 4, -8, 6, 15, 20, 6, oversample};
}

// No band can boost more than its 20 dB and the output stage its 10: a
// stable chain stays below the loudest input times all of them at once.
constexpr double kLoudestPossible = 1.5 * 31622.8 * 1.1;

int CountWild(const Outputs& out)
{
  int wild = 0;
  for (const auto& channel : out)
    for (double v : channel) wild += !(std::fabs(v) <= kLoudestPossible);
  return wild;
}

// Bit for bit; otherwise where the sound first parts.
testing::AssertionResult SameSound(const Outputs& got, const Outputs& expected)
{
  for (size_t c = 0; c < got.size(); ++c)
    for (size_t i = 0; i < got[c].size(); ++i)
      if (!(got[c][i] == expected[c][i]))
        return testing::AssertionFailure() << "channel " << c << ", frame " << i << ": "
                                           << got[c][i] << " instead of " << expected[c][i];
  return testing::AssertionSuccess();
}

int CountNonFinite(const Outputs& out)
{
  int bad = 0;
  for (const auto& channel : out)
    for (double v : channel) bad += !std::isfinite(v);
  return bad;
}

bool AllEqual(const Outputs& out, double value)
{
  for (const auto& channel : out)
    for (double v : channel)
      if (v != value) return false;
  return true;
}

void ExpectValuesInRange(HostedPlug& plug)
{
  const std::vector<double> values = plug.Values();
  ASSERT_EQ(values.size(), size_t(ParamCount));
  for (int i = 0; i < ParamCount; ++i)
  {
    EXPECT_TRUE(InRange(i, values[i])) << EqParams()[i].name << " holds " << values[i];
    EXPECT_EQ(plug.Get(i), NormalizedOf(i, values[i])) << EqParams()[i].name;
    EXPECT_EQ(plug.Display(i), DisplayOf(i, values[i])) << EqParams()[i].name;
  }
}

} // namespace

// Before effOpen the filters have their initial flat designs; after
// effMainsChanged 0 nothing about the sound is switched off.
TEST(HostMisuse, AudioBeforeOpenAndAfterSwitchingOffIsFilteredAsUsual)
{
  HostedPlug early(HostedPlug::Start::Constructed);
  for (ProcessEntry entry : kProcessEntries)
  {
    SCOPED_TRACE(NameOf(entry));
    const int frames = 700;
    const Outputs out = RunBlock(early.Effect(), entry, frames);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i)
      {
        // At the defaults the output is the input plus 0.01 of the sine of
        // the input limited to -1..1.
        double x = Signal(c, i);
        if (entry != ProcessEntry::Double) x = static_cast<float>(x);
        double expected = x + 0.01 * crmath::Sin(std::clamp(x, -1.0, 1.0));
        if (entry != ProcessEntry::Double) expected = static_cast<float>(expected);
        if (entry == ProcessEntry::Adding)
          expected = static_cast<float>(float(kUntouched) + float(expected));
        ASSERT_EQ(out[c][i], expected) << "channel " << c << ", frame " << i;
      }
  }

  HostedPlug switchedOff;
  HostedPlug running;
  switchedOff.Dispatch(effMainsChanged, 0, 0);
  for (HostedPlug* plug : {&switchedOff, &running})
  {
    plug->SetChunk(false, ChunkOf(AllBands()));
    plug->Set(ParamMid2Level, 0.9f);
  }
  for (ProcessEntry entry : kProcessEntries)
    EXPECT_TRUE(SameSound(RunBlock(switchedOff.Effect(), entry, 1500),
                          RunBlock(running.Effect(), entry, 1500)))
        << NameOf(entry);
}

// Zero silences the plug-in until a usable size comes; a size below zero, or
// one whose sample buffers cannot be had, is ignored. A block longer than
// announced is processed in pieces and loses nothing. A negative frame count
// writes nothing.
TEST(HostMisuse, BlockSizesNoHostShouldAnnounceGiveDefinedResults)
{
  const struct
  {
    const char* what;
    VstIntPtr announced;
    bool silent;
  } cases[] = {
      {"zero", 0, true},
      {"one", 1, false},
      {"minus one", -1, false},
      {"INT_MIN", INT_MIN, false},
      {"INT_MAX", INT_MAX, false},
      {"2^40", VstIntPtr(1) << 40, false},
      {"-2^40", -(VstIntPtr(1) << 40), false},
      {"a million", 1000000, false},
  };
  const int lengths[] = {-1, 0, 1, 511, 512, 513, 4000};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    HostedPlug plug;
    HostedPlug twin;
    for (HostedPlug* p : {&plug, &twin}) p->SetChunk(false, ChunkOf(AllBands()));
    plug.Dispatch(effSetBlockSize, 0, c.announced);

    long frame = 0;
    for (int frames : lengths)
      for (ProcessEntry entry : kProcessEntries)
      {
        SCOPED_TRACE(testing::Message() << NameOf(entry) << ", " << frames << " frames");
        const Outputs out = RunBlock(plug.Effect(), entry, frames, frame);
        if (frames <= 0)
        {
          EXPECT_TRUE(AllEqual(out, kUntouched));
        }
        else if (c.silent)
        {
          EXPECT_TRUE(AllEqual(out, entry == ProcessEntry::Adding ? kUntouched : 0.0));
        }
        else
        {
          EXPECT_TRUE(SameSound(out, RunBlock(twin.Effect(), entry, frames, frame)));
        }
        frame += std::max(frames, 0);
      }
    // Silence kept the history: with a size again the sound goes on as
    // though the silent blocks had never come.
    plug.Dispatch(effSetBlockSize, 0, 512);
    for (ProcessEntry entry : kProcessEntries)
      EXPECT_TRUE(SameSound(RunBlock(plug.Effect(), entry, 1000, frame),
                            RunBlock(twin.Effect(), entry, 1000, frame)))
          << "after announcing 512 again, " << NameOf(entry);
    ExpectValuesInRange(plug);
  }
}

// Rates from telephone to eight times studio, each followed by a parameter
// change that redesigns the bands for it: the bands whose frequency lies
// beyond half the rate must not turn unstable. Rates no converter has still
// give finite sound, though the jump to one shakes the filters' history
// louder than any setting could, and the history still rings for a while
// at the first usual rate after them.
TEST(HostMisuse, EverySampleRateKeepsTheSoundFinite)
{
  const struct
  {
    float rate;
    bool usual;
  } rates[] = {
      {8000, true},     {11025, true},  {16000, true},  {22050, true}, {32000, true},
      {44100, true},    {48000, true},  {88200, true},  {96000, true}, {176400, true},
      {192000, true},   {352800, true}, {384000, true}, {1, false},    {0.001f, false},
      {FLT_MAX, false}, {44100, false}, {48000, true},
  };
  for (double oversample : {0.0, 1.0})
    for (double level : {20.0, -20.0})
    {
      HostedPlug plug;
      // The highest frequency of every band, every level at one end.
      plug.SetChunk(false, ChunkOf({5, 3, level, 5, level, 6, level, level, 10, oversample}));
      long frame = 0;
      for (const auto& r : rates)
      {
        SCOPED_TRACE(testing::Message()
                     << r.rate << " Hz, levels " << level << " dB, oversampling " << oversample);
        plug.Dispatch(effSetSampleRate, 0, 0, nullptr, r.rate);
        plug.Set(ParamGain, 1.0f);
        for (ProcessEntry entry : kProcessEntries)
        {
          const Outputs out = RunBlock(plug.Effect(), entry, 8192, frame);
          frame += 8192;
          ASSERT_EQ(r.usual ? CountWild(out) : CountNonFinite(out), 0) << NameOf(entry);
        }
        ExpectValuesInRange(plug);
      }
    }
}

TEST(HostMisuse, ARateThatIsNotAPositiveNumberIsIgnored)
{
  const float inf = std::numeric_limits<float>::infinity();
  const float badRates[] = {0.0f, -0.0f, -44100.0f, std::nanf(""), inf, -inf, -FLT_MIN};
  for (float rate : badRates)
  {
    SCOPED_TRACE(testing::Message() << "rate " << rate);
    HostedPlug plug(HostedPlug::Start::Prepared, 512, 48000.0f);
    HostedPlug twin(HostedPlug::Start::Prepared, 512, 48000.0f);
    for (HostedPlug* p : {&plug, &twin}) p->SetChunk(false, ChunkOf(AllBands(1)));
    plug.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    for (HostedPlug* p : {&plug, &twin}) p->Set(ParamGain, 0.7f);
    for (ProcessEntry entry : kProcessEntries)
      EXPECT_TRUE(
          SameSound(RunBlock(plug.Effect(), entry, 3000), RunBlock(twin.Effect(), entry, 3000)))
          << NameOf(entry);

    // The next good rate is taken as usual.
    for (HostedPlug* p : {&plug, &twin})
    {
      p->Dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
      p->Set(ParamGain, 0.3f);
    }
    EXPECT_TRUE(SameSound(RunBlock(plug.Effect(), ProcessEntry::Double, 3000),
                          RunBlock(twin.Effect(), ProcessEntry::Double, 3000)));
  }
}

// Out-of-range values are limited to the nearest end; NaN counts as the low
// one. An index the plug-in does not have changes nothing.
TEST(HostMisuse, ParameterValuesOutsideZeroToOneAreLimited)
{
  const float inf = std::numeric_limits<float>::infinity();
  const struct
  {
    const char* what;
    float value;
    bool toMax;
  } rows[] = {
      {"NaN", std::nanf(""), false},
      {"+inf", inf, true},
      {"-inf", -inf, false},
      {"-1", -1.0f, false},
      {"2", 2.0f, true},
      {"just above 1", 1.0000001f, true},
      {"-0", -0.0f, false},
      {"-FLT_MAX", -FLT_MAX, false},
      {"FLT_MAX", FLT_MAX, true},
  };
  HostedPlug plug;
  for (const auto& row : rows)
    for (int i = 0; i < ParamCount; ++i)
    {
      SCOPED_TRACE(testing::Message() << row.what << " into " << EqParams()[i].name);
      plug.Set(i, 0.5f);
      plug.Set(i, row.value);
      const EqParamSpec& p = EqParams()[i];
      const double expected = row.toMax ? p.max : p.min;
      EXPECT_EQ(plug.Values()[i], expected);
      EXPECT_EQ(plug.Get(i), row.toMax ? 1.0f : 0.0f);
      EXPECT_EQ(plug.Display(i), DisplayOf(i, expected));
      ASSERT_EQ(CountWild(RunBlock(plug.Effect(), ProcessEntry::Double, 600)), 0);
    }
  ExpectValuesInRange(plug);

  const std::vector<double> before = plug.Values();
  for (int index : {-1, int(ParamCount), INT_MAX, INT_MIN})
  {
    plug.Set(index, 0.9f);
    EXPECT_EQ(plug.Get(index), 0.0f) << index;
  }
  EXPECT_EQ(plug.Values(), before);
}

// A host may ask for the rectangle, try to open the editor in something that
// is not a window, move the panel's knobs through its idle calls and close
// the effect without effEditClose. Where a display is named the editor
// could show a window; without one it answers as if there were no editor.
TEST(HostMisuse, ClosingTheEffectWithItsEditorOpenFreesEverything)
{
  for (bool editClose : {false, true})
  {
    SCOPED_TRACE(editClose ? "effEditClose first" : "effClose alone");
    HostedPlug plug;
    const VstIntPtr shows = (plug.Effect()->flags & effFlagsHasEditor) ? 1 : 0;
    ERect* rect = nullptr;
    ASSERT_EQ(plug.Dispatch(effEditGetRect, 0, 0, &rect), shows);
    if (shows)
    {
      ASSERT_NE(rect, nullptr);
      EXPECT_EQ(rect->right - rect->left, 664);
      EXPECT_EQ(rect->bottom - rect->top, 215);
    }
    char parentWindow[64] = {};
    EXPECT_EQ(plug.Dispatch(effEditOpen, 0, 0, parentWindow), 0);
    plug.Dispatch(effEditIdle);

    IGraphicsLice& editor = plug.Editor();
    IPointerState left;
    left.leftButton = true;
    editor.RoutePress(76, 115, left); // the gain knob
    editor.RouteDrag(76, 100, left);
    IRect dirty{};
    if (editor.CollectDirtyArea(dirty)) editor.PaintArea(dirty);
    EXPECT_NE(plug.Values()[ParamGain], 0.0);

    if (editClose)
    {
      EXPECT_EQ(plug.Dispatch(effEditClose), shows);
    }
    plug.Close();
  }
}

#include "tests/core/TestPlug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(IStateChunk, AppendsLittleEndianAndReadsAtAPosition)
{
  IStateChunk chunk;
  EXPECT_EQ(chunk.Data(), nullptr);
  // The header's own values, so that the bytes below are the ones hosts store.
  ASSERT_TRUE(chunk.PutInt32(0x70666674));
  ASSERT_TRUE(chunk.PutInt32(0x10000));
  ASSERT_TRUE(chunk.PutDouble(1.0));
  ASSERT_TRUE(chunk.PutInt32(-2));
  const uint8_t expected[] = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(chunk.Size(), static_cast<int>(sizeof expected));
  EXPECT_EQ(std::memcmp(chunk.Data(), expected, sizeof expected), 0);

  int32_t i = 0;
  double d = 0.0;
  EXPECT_EQ(chunk.GetInt32(4, &i), 8);
  EXPECT_EQ(i, 0x10000);
  EXPECT_EQ(chunk.GetDouble(8, &d), 16);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(chunk.GetInt32(16, &i), 20);
  EXPECT_EQ(i, -2);
}

TEST(IStateChunk, ReadsPastTheEndFailAndLeaveTheValue)
{
  IStateChunk chunk;
  chunk.PutDouble(2.5);
  chunk.PutInt32(7);
  const int positions[] = {-1, 5, 12, 13, std::numeric_limits<int>::max()};
  for (int pos : positions)
  {
    double d = 42.0;
    EXPECT_EQ(chunk.GetDouble(pos, &d), -1) << pos;
    EXPECT_EQ(d, 42.0);
  }
  int32_t i = 42;
  EXPECT_EQ(chunk.GetInt32(9, &i), -1);
  EXPECT_EQ(i, 42);
}

TEST(IStateChunk, AssignAndClear)
{
  IStateChunk chunk;
  const uint8_t bytes[] = {1, 2, 3};
  ASSERT_TRUE(chunk.Assign(bytes, 3));
  EXPECT_EQ(chunk.Size(), 3);
  EXPECT_EQ(std::memcmp(chunk.Data(), bytes, 3), 0);
  EXPECT_FALSE(chunk.Assign(bytes, -1));
  EXPECT_FALSE(chunk.Assign(nullptr, 2));
  EXPECT_EQ(chunk.Size(), 3);
  chunk.Clear();
  EXPECT_EQ(chunk.Size(), 0);
  EXPECT_EQ(chunk.Data(), nullptr);
}

// Four parameters; none of the ranges but the first holds 0, so the value
// taken where the data runs out shows as a limit.
class PresetPlug : public TestPlug
{
public:
  explicit PresetPlug(int presetCount = 6) : TestPlug("1-1 2-2", 4, presetCount)
  {
    Parameter(0)->DefineContinuous("Level", 1.5, -20.0, 20.0, 0.1, "dB");
    Parameter(1)->DefineEnumerated("Mode", 2, 6);
    Parameter(2)->DefineContinuous("Freq", 1000.0, 20.0, 20000.0, 1.0, "Hz");
    Parameter(3)->DefineContinuous("Q", 0.7, 0.1, 10.0, 0.1, "");
  }

  std::vector<double> Values() const
  {
    std::vector<double> values;
    for (int i = 0; i < ParameterCount(); ++i) values.push_back(Parameter(i)->Value());
    return values;
  }
  void SetValues(const std::vector<double>& values)
  {
    for (int i = 0; i < ParameterCount(); ++i) Parameter(i)->SetClamped(values[i]);
  }
};

IStateChunk& ChunkOf(const std::vector<double>& values, IStateChunk& chunk)
{
  for (double v : values) chunk.PutDouble(v);
  return chunk;
}

TEST(IPlugBasePresets, SerializeThenUnserializeRestoresEveryValue)
{
  PresetPlug plug;
  const std::vector<double> saved{-3.5, 4.0, 440.0, 2.2};
  plug.SetValues(saved);
  IStateChunk chunk;
  ASSERT_TRUE(plug.SerializeParams(chunk));
  EXPECT_EQ(chunk.Size(), 32);

  plug.SetValues({0.0, 0.0, 20.0, 0.1});
  EXPECT_EQ(plug.UnserializeParams(chunk, 0), 32);
  EXPECT_EQ(plug.Values(), saved);
  EXPECT_EQ(plug.changed, (std::vector<int>{0, 1, 2, 3}));
}

TEST(IPlugBasePresets, UnserializeFromAnOffsetIgnoresTrailingBytes)
{
  PresetPlug plug;
  IStateChunk chunk;
  chunk.PutInt32(kStateChunkMagic);
  chunk.PutInt32(kStateChunkVersion);
  ChunkOf({1.0, 5.0, 30.0, 9.0, 123.0}, chunk);
  EXPECT_EQ(plug.UnserializeParams(chunk, 8), 40);
  EXPECT_EQ(plug.Values(), (std::vector<double>{1.0, 5.0, 30.0, 9.0}));
}

struct TruncatedCase
{
  int valuesPresent;
  std::vector<double> expected;
};

TEST(IPlugBasePresets, TruncatedChunkLoadsUpToTheEndAndReportsFailure)
{
  // Defaults: 1.5, 2, 1000, 0.7. Stored: -1, 4, 50, 3.
  const TruncatedCase cases[] = {
      {0, {0.0, 2.0, 1000.0, 0.7}},
      {1, {-1.0, 0.0, 1000.0, 0.7}},
      {2, {-1.0, 4.0, 20.0, 0.7}},
      {3, {-1.0, 4.0, 50.0, 0.1}},
  };
  for (const TruncatedCase& c : cases)
  {
    PresetPlug plug;
    IStateChunk chunk;
    const std::vector<double> stored{-1.0, 4.0, 50.0, 3.0};
    ChunkOf(std::vector<double>(stored.begin(), stored.begin() + c.valuesPresent), chunk);
    chunk.PutInt32(0); // four stray bytes: not a whole value
    EXPECT_EQ(plug.UnserializeParams(chunk, 0), -1) << c.valuesPresent;
    EXPECT_EQ(plug.Values(), c.expected) << c.valuesPresent;
    EXPECT_EQ(plug.changed, (std::vector<int>{0, 1, 2, 3})) << c.valuesPresent;
  }
}

TEST(IPlugBasePresets, UnserializeFromNoPositionReadsNothingButNotifies)
{
  PresetPlug plug;
  IStateChunk chunk;
  ChunkOf({1.0, 1.0, 1.0, 1.0}, chunk);
  EXPECT_EQ(plug.UnserializeParams(chunk, -1), -1);
  EXPECT_EQ(plug.Values(), (std::vector<double>{1.5, 2.0, 1000.0, 0.7}));
  EXPECT_EQ(plug.changed, (std::vector<int>{0, 1, 2, 3}));
}

TEST(IPlugBasePresets, LoadedValuesAreLimitedToTheirRanges)
{
  PresetPlug plug;
  IStateChunk chunk;
  ChunkOf({99.0, -4.0, kNaN, 1e300}, chunk);
  EXPECT_EQ(plug.LoadState(chunk, 0), 32);
  EXPECT_EQ(plug.Values(), (std::vector<double>{20.0, 0.0, 20.0, 10.0}));
}

TEST(IPlugBasePresets, SaveStateWritesTheParameterValues)
{
  PresetPlug plug;
  IStateChunk chunk;
  ASSERT_TRUE(plug.SaveState(chunk));
  double value = 0.0;
  std::vector<double> read;
  for (int pos = 0; (pos = chunk.GetDouble(pos, &value)) > 0;) read.push_back(value);
  EXPECT_EQ(read, plug.Values());
}

TEST(IPlugBasePresets, FreshSlotsAreUndefinedAndNumberedFromOne)
{
  PresetPlug plug(3);
  ASSERT_EQ(plug.PresetCount(), 3);
  const char* names[] = {"- 1 -", "- 2 -", "- 3 -"};
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_STREQ(plug.PresetName(i), names[i]);
    EXPECT_FALSE(plug.Preset(i)->IsDefined());
    EXPECT_EQ(plug.Preset(i)->Chunk().Size(), 0);
  }
  EXPECT_STREQ(plug.PresetName(-1), "");
  EXPECT_STREQ(plug.PresetName(3), "");
}

TEST(IPlugBasePresets, DefaultPresetTakesTheFirstUndefinedSlot)
{
  PresetPlug plug(3);
  plug.DefineDefaultPreset();
  EXPECT_STREQ(plug.PresetName(0), "Default");
  EXPECT_TRUE(plug.Preset(0)->IsDefined());
  EXPECT_EQ(plug.Preset(0)->Chunk().Size(), 32);
  plug.DefineDefaultPreset();
  EXPECT_STREQ(plug.PresetName(1), "Default");
  plug.DefineDefaultPreset();
  plug.DefineDefaultPreset(); // every slot defined: nothing happens
  EXPECT_EQ(plug.PresetCount(), 3);
}

TEST(IPlugBasePresets, EnsurePresetExistsCreatesADefaultOnlyWhenThereIsNone)
{
  PresetPlug none(0);
  none.EnsurePresetExists();
  ASSERT_EQ(none.PresetCount(), 1);
  EXPECT_STREQ(none.PresetName(0), "Default");
  EXPECT_TRUE(none.Preset(0)->IsDefined());

  PresetPlug some(2);
  some.EnsurePresetExists();
  EXPECT_EQ(some.PresetCount(), 2);
  EXPECT_STREQ(some.PresetName(0), "- 1 -");
}

TEST(IPlugBasePresets, SelectingUndefinedSlotsCapturesThemAsNumberedUserPresets)
{
  EditorLog log;
  PresetPlug plug;
  plug.DefineDefaultPreset();
  plug.AttachEditor(new FakeEditor(log));
  log.pushes.clear();

  ASSERT_TRUE(plug.SelectPreset(4));
  EXPECT_STREQ(plug.PresetName(4), "user preset 1");
  EXPECT_TRUE(plug.Preset(4)->IsDefined());
  EXPECT_EQ(plug.CurrentPresetIndex(), 4);
  EXPECT_EQ(log.pushes.size(), 4u); // the editor was refreshed

  ASSERT_TRUE(plug.SelectPreset(2));
  EXPECT_STREQ(plug.PresetName(2), "user preset 2");
  char next[IPresetSlot::kNameSize];
  plug.NextUserPresetName(next);
  EXPECT_STREQ(next, "user preset 3");
}

TEST(IPlugBasePresets, SelectingADefinedSlotLoadsItsValues)
{
  PresetPlug plug;
  plug.DefineDefaultPreset(); // slot 0 holds the defaults
  plug.SetValues({5.0, 1.0, 100.0, 1.0});
  ASSERT_TRUE(plug.SelectPreset(0));
  EXPECT_EQ(plug.Values(), (std::vector<double>{1.5, 2.0, 1000.0, 0.7}));
}

TEST(IPlugBasePresets, SelectingOutOfRangeChangesNothing)
{
  PresetPlug plug;
  plug.DefineDefaultPreset();
  for (int index : {-1, 6, 100})
  {
    EXPECT_FALSE(plug.SelectPreset(index));
    EXPECT_EQ(plug.CurrentPresetIndex(), 0);
  }
}

TEST(IPlugBasePresets, SelectingADefinedSlotWithAShortChunkFails)
{
  PresetPlug plug;
  plug.DefineDefaultPreset();
  ASSERT_TRUE(plug.SelectPreset(3));
  plug.Preset(0)->Chunk().Clear();
  plug.Preset(0)->Chunk().PutDouble(-7.0);
  EXPECT_FALSE(plug.SelectPreset(0));
  EXPECT_EQ(plug.CurrentPresetIndex(), 3);
  EXPECT_EQ(plug.Parameter(0)->Value(), -7.0); // what was read stays applied
}

TEST(IPlugBasePresets, EditsMadeInASlotSurviveSwitchingAwayAndBack)
{
  PresetPlug plug;
  plug.DefineDefaultPreset();
  // The host's program switch: keep the current slot's edits, then select.
  auto switchTo = [&](int index)
  {
    plug.UpdateCurrentPreset(nullptr);
    return plug.SelectPreset(index);
  };
  ASSERT_TRUE(switchTo(4));
  plug.Parameter(0)->SetClamped(-12.0);
  ASSERT_TRUE(switchTo(0));
  EXPECT_EQ(plug.Parameter(0)->Value(), 1.5);
  ASSERT_TRUE(switchTo(4));
  EXPECT_EQ(plug.Parameter(0)->Value(), -12.0);
  EXPECT_STREQ(plug.PresetName(4), "user preset 1");
}

TEST(IPlugBasePresets, UpdateCurrentPresetRenamesOnlyWithAName)
{
  PresetPlug plug;
  plug.DefineDefaultPreset();
  plug.Parameter(2)->SetClamped(55.0);
  plug.UpdateCurrentPreset("");
  EXPECT_STREQ(plug.PresetName(0), "Default");
  plug.UpdateCurrentPreset("Bright");
  EXPECT_STREQ(plug.PresetName(0), "Bright");
  EXPECT_EQ(plug.Preset(0)->Chunk().Size(), 32);
  double freq = 0.0;
  plug.Preset(0)->Chunk().GetDouble(16, &freq);
  EXPECT_EQ(freq, 55.0);
}

TEST(IPlugBasePresets, LongPresetNamesAreCutToTheSlot)
{
  PresetPlug plug;
  const std::string longName(400, 'p');
  plug.UpdateCurrentPreset(longName.c_str());
  EXPECT_EQ(std::string(plug.PresetName(0)), longName.substr(0, 255));
}

TEST(IPlugBasePresets, UserPresetCountIncludesAnyNameContainingTheText)
{
  PresetPlug plug;
  plug.UpdateCurrentPreset("my user preset"); // slot 0
  ASSERT_TRUE(plug.SelectPreset(1));
  EXPECT_STREQ(plug.PresetName(1), "user preset 2");
  char small[8];
  plug.NextUserPresetName(small, sizeof small);
  EXPECT_STREQ(small, "user pr");
}
} // namespace

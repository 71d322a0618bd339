#include "tests/e2e/LoadedPlugin.h"
#include "host/SharedLibrary.h"

#include <cstring>

namespace
{

constexpr VstInt32 kUniqueID = 0x376B7133; // '7kq3'

} // namespace

using EffectRecord = LoadedPlugin;

TEST_F(EffectRecord, IsFilledAsAHostExpects)
{
  const AEffect& e = Effect();
  EXPECT_EQ(e.magic, 0x56737450); // 'VstP'
  EXPECT_NE(e.dispatcher, nullptr);
  EXPECT_NE(e.process, nullptr);
  EXPECT_NE(e.setParameter, nullptr);
  EXPECT_NE(e.getParameter, nullptr);
  EXPECT_NE(e.processReplacing, nullptr);
  EXPECT_NE(e.processDoubleReplacing, nullptr);
  EXPECT_EQ(e.numPrograms, 30);
  EXPECT_EQ(e.numParams, 10);
  EXPECT_EQ(e.numInputs, 2);
  EXPECT_EQ(e.numOutputs, 2);
  EXPECT_EQ(e.initialDelay, 0);
  EXPECT_EQ(e.ioRatio, 1.0f);
  EXPECT_NE(e.object, nullptr);
  EXPECT_EQ(e.uniqueID, kUniqueID);
  EXPECT_EQ(e.version, 20000);
  EXPECT_EQ(e.resvd1, 0);
  EXPECT_EQ(e.resvd2, 0);
  EXPECT_EQ(e.realQualities, 0);
  EXPECT_EQ(e.offQualities, 0);
  EXPECT_EQ(e.user, nullptr);
  const char zeros[sizeof(e.future)] = {};
  EXPECT_EQ(std::memcmp(e.future, zeros, sizeof(zeros)), 0);
}

TEST_F(EffectRecord, FlagsOfferReplacingDoubleAndMono)
{
  // The editor is a window the host can open: a Win32 window, or an X11
  // window on the display the suite runs on.
  EXPECT_EQ(Effect().flags, effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsCanMono |
                                effFlagsHasEditor);
}

TEST_F(EffectRecord, MainAndVSTPluginMainGiveEquivalentRecords)
{
  SharedLibrary module;
  ASSERT_TRUE(module.Open(ORVEL_MODULE_PATH)) << module.Error();
  auto viaMain = reinterpret_cast<VstPluginMainProc>(module.Symbol("main"));
  auto viaEntry = reinterpret_cast<VstPluginMainProc>(module.Symbol("VSTPluginMain"));
  ASSERT_NE(viaMain, nullptr);
  ASSERT_NE(viaEntry, nullptr);

  AEffect* a = viaMain(nullptr);
  AEffect* b = viaEntry(nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->dispatcher, b->dispatcher);
  EXPECT_EQ(a->processReplacing, b->processReplacing);
  EXPECT_EQ(a->flags, b->flags);
  EXPECT_EQ(a->uniqueID, b->uniqueID);
  EXPECT_EQ(a->numParams, b->numParams);
  EXPECT_EQ(a->numPrograms, b->numPrograms);
  a->dispatcher(a, effClose, 0, 0, nullptr, 0.0f);
  b->dispatcher(b, effClose, 0, 0, nullptr, 0.0f);
}

TEST_F(EffectRecord, NamesTheProduct)
{
  EXPECT_EQ(plug->EffectName(), "Orvel EQ");
  EXPECT_EQ(plug->VendorString(), "Tarvossa Audio");
  EXPECT_EQ(plug->ProductString(), "");
}

struct ParameterRow
{
  int index;
  const char* name;
  const char* label;
  const char* display; // at the default value
  float normalized;    // of the default value
};

TEST_F(EffectRecord, ParametersStartAtTheirDefaults)
{
  const ParameterRow rows[] = {
      {0, "HPF", "", "Off", 0.0f},
      {1, "LoShelf Freq", "", "35 Hz", 0.0f},
      {2, "LoShelf Level", "dB", "0", 0.5f},
      {3, "MF 1 Freq", "", "240 Hz", 0.4f},
      {4, "MF Level 1", "dB", "0", 0.5f},
      {5, "MF 2 Freq", "", "2500 Hz", 0.5f},
      {6, "MF Level 2", "dB", "0", 0.5f},
      {7, "HiShelf Level", "dB", "0", 0.5f},
      {8, "Gain", "dB", "0", float(20.0 / 30.0)},
      {9, "Oversample", "", "Off", 0.0f},
  };
  for (const ParameterRow& row : rows)
  {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(plug->ParameterName(row.index), row.name);
    EXPECT_EQ(plug->ParameterLabel(row.index), row.label);
    EXPECT_EQ(plug->ParameterDisplay(row.index), row.display);
    EXPECT_FLOAT_EQ(plug->GetParameter(row.index), row.normalized);
  }
}

struct DisplayRow
{
  int index;
  float normalized;
  const char* display;
};

TEST_F(EffectRecord, ParametersShowTheirValueTexts)
{
  const DisplayRow rows[] = {
      {0, 0.2f, "30 Hz"},   {0, 1.0f, "300 Hz"},  {1, 1.0f / 3, "60 Hz"}, {1, 1.0f, "220 Hz"},
      {3, 0.0f, "150 Hz"},  {3, 1.0f, "1200 Hz"}, {5, 0.0f, "220 Hz"},    {5, 1.0f / 6, "315 Hz"},
      {5, 1.0f, "8000 Hz"}, {9, 1.0f, "On"},      {2, 0.0f, "-20.0"},     {2, 1.0f, "20.0"},
      {8, 0.0f, "-20.0"},   {8, 0.5f, "-5.0"},    {8, 1.0f, "10.0"},      {4, 0.75f, "10.0"},
  };
  for (const DisplayRow& row : rows)
  {
    SCOPED_TRACE(testing::Message() << row.index << " at " << row.normalized);
    plug->SetParameter(row.index, row.normalized);
    EXPECT_EQ(plug->ParameterDisplay(row.index), row.display);
  }
}

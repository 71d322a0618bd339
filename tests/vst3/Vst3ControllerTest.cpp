// The edit controller through the host class: identity, the parameters
// with the VST 2.4 build's names and texts, the value entry's reading of
// typed text, the thirty programs.
#include "tests/support/PanelLayout.h"
#include "tests/vst3/BothFormats.h"

#include <cmath>
#include <cstdlib>

namespace
{

using namespace vst3;

class Vst3Controller : public BothFormats
{
};

TEST_F(Vst3Controller, NamesTheProductAsTheFactorySays)
{
  auto vst3 = NewVst3();
  EXPECT_EQ("Orvel EQ", vst3->Name());
  EXPECT_EQ("Tarvossa Audio", vst3->Vendor());
  EXPECT_EQ("2.0.0", vst3->VersionText());
  EXPECT_STREQ("Fx|EQ", vst3->ClassInfo().subCategories);
  EXPECT_STREQ("Audio Module Class", vst3->ClassInfo().category);
  auto vst2 = NewVst2();
  EXPECT_EQ(vst2->Name(), vst3->Name());
  EXPECT_EQ(vst2->VersionText(), vst3->VersionText());
}

// Names, units, steps and defaults from the definitions; the controller's
// defaults are the processor's starting values.
TEST_F(Vst3Controller, ParametersFollowTheirDefinitions)
{
  auto vst2 = NewVst2();
  auto vst3 = NewVst3();
  ASSERT_EQ(ParamCount, vst3->ParameterCount());
  double defaults[ParamCount];
  for (int p = 0; p < ParamCount; ++p)
  {
    const EqParameterRow& row = kEqParameters[p];
    defaults[p] = row.defaultValue;
    EXPECT_EQ(vst2->ParameterName(p), vst3->ParameterName(p));
    EXPECT_EQ(row.name, vst3->ParameterName(p));
    EXPECT_EQ(row.label, vst3->ParameterLabel(p));
    ParameterInfo info{};
    ASSERT_EQ(kResultOk, vst3->Controller()->getParameterInfo(p, &info));
    EXPECT_EQ(static_cast<ParamID>(p), info.id);
    EXPECT_EQ(row.kind == IParameter::KindContinuous ? 0 : row.stepCount - 1, info.stepCount);
    EXPECT_EQ(
        (row.defaultValue - row.min) /
            ((row.kind == IParameter::KindContinuous ? row.max : row.stepCount - 1) - row.min),
        info.defaultNormalizedValue)
        << row.name;
    EXPECT_EQ(kCanAutomate, info.flags);
    EXPECT_EQ(info.defaultNormalizedValue, vst3->NormalizedValue(p));
  }
  EXPECT_EQ(ChunkOf(defaults), vst3->SaveStateBytes());
}

// Every parameter's text for values a VST 2.4 host can send equals what the
// VST 2.4 build shows after setParameter.
TEST_F(Vst3Controller, ValueTextsEqualVst2s)
{
  auto vst2 = NewVst2();
  auto vst3 = NewVst3();
  for (int p = 0; p < ParamCount; ++p)
    for (int step = 0; step <= 200; ++step)
    {
      const float value = static_cast<float>(step / 200.0);
      vst2->SetNormalizedValue(p, value);
      EXPECT_EQ(vst2->ParameterDisplay(p), vst3->ParameterTextFor(p, value))
          << kEqParameters[p].name << " at " << value;
    }
}

// Typed text is read by the editor's value entry rules: a stepped
// parameter's own texts, otherwise the number the text starts with,
// limited to the range; the expected values from the definitions.
TEST_F(Vst3Controller, ReadsTypedTextAsTheValueEntryDoes)
{
  const struct
  {
    EqParam param;
    const char* text;
    double plain;
  } cases[] = {
      {ParamLowShelfLevel, "5.5", 5.5},
      {ParamLowShelfLevel, " -12dB", -12.0},
      {ParamGain, "-30", -20.0},
      {ParamGain, "1e1", 10.0},
      {ParamGain, "bogus", 0.0},
      {ParamMid2Level, "0x10", 0.0},
      {ParamHpf, "80 Hz", 3},
      {ParamHpf, "80", 0},
      {ParamMid2Freq, "8000 Hz", 6},
      {ParamOversample, "On", 1},
      {ParamHighShelfLevel, "inf", 0.0},
      {ParamMid1Freq, "\xC3\xA9", 0},
  };
  auto vst3 = NewVst3();
  for (const auto& c : cases)
  {
    const EqParameterRow& row = kEqParameters[c.param];
    const double max = row.kind == IParameter::KindContinuous ? row.max : row.stepCount - 1;
    double normalized = -1;
    ASSERT_TRUE(vst3->ParseParameterText(c.param, c.text, &normalized)) << c.text;
    EXPECT_DOUBLE_EQ((c.plain - row.min) / (max - row.min), normalized)
        << row.name << " '" << c.text << "'";
  }
}

TEST_F(Vst3Controller, ThirtyProgramsByTheirVst2Names)
{
  auto vst2 = NewVst2();
  auto vst3 = NewVst3();
  ASSERT_EQ(30, vst3->ProgramCount());
  EXPECT_EQ("Default", vst3->ProgramNameAt(0));
  for (int i = 0; i < 30; ++i) EXPECT_EQ(vst2->ProgramNameAt(i), vst3->ProgramNameAt(i)) << i;
  EXPECT_EQ("", vst3->ProgramNameAt(30));
}

// Switching programs as a VST 2.4 host would: an edit stays with the program
// it was made in; processor and controller agree.
TEST_F(Vst3Controller, ProgramChangesKeepEditsAsVst2Does)
{
  auto vst2 = NewVst2();
  auto vst3 = NewVst3();
  for (HostedPlugin* plugin :
       {static_cast<HostedPlugin*>(vst2.get()), static_cast<HostedPlugin*>(vst3.get())})
  {
    plugin->Start(48000, 64, 2);
    plugin->SelectProgram(4);
    plugin->ProcessFloat(nullptr, nullptr, 0);
    plugin->SetNormalizedValue(ParamGain, 0.25f);
    plugin->ProcessFloat(nullptr, nullptr, 0);
    plugin->SelectProgram(0);
    plugin->ProcessFloat(nullptr, nullptr, 0);
  }
  EXPECT_EQ(vst2->SaveStateBytes(), vst3->SaveStateBytes());
  EXPECT_EQ(0, vst3->CurrentProgram());
  for (HostedPlugin* plugin :
       {static_cast<HostedPlugin*>(vst2.get()), static_cast<HostedPlugin*>(vst3.get())})
  {
    plugin->SelectProgram(4);
    plugin->ProcessFloat(nullptr, nullptr, 0);
  }
  EXPECT_EQ(vst2->SaveStateBytes(), vst3->SaveStateBytes());
  EXPECT_FLOAT_EQ(0.25f, static_cast<float>(vst3->NormalizedValue(ParamGain)));
  EXPECT_EQ(vst2->ProgramNameAt(4), vst3->ProgramNameAt(4));
}

// The host's values never come back to it as edits.
TEST_F(Vst3Controller, HostValuesAreNotReportedBack)
{
  auto vst3 = NewVst3();
  for (int p = 0; p < ParamCount; ++p) vst3->SetNormalizedValue(p, 0.5);
  EXPECT_TRUE(vst3->Handler().Edits().empty());
}

} // namespace

// A host's content scale gives the view the panel's size at the nearest of
// 1, 1.5 and 2 (halfway taken upwards); a factor that is no scale at all is
// refused and leaves the size as it was.
TEST_F(Vst3Controller, ContentScaleFactorSizesTheViewAtTheNearestScale)
{
#if !defined(_WIN32)
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "on Linux the editor is offered with a display only";
#endif
  auto vst3 = NewVst3();
  IPlugView* view = vst3->Controller()->createView(kEditorViewType);
  ASSERT_TRUE(view);
  IPlugViewContentScaleSupport* scaling = nullptr;
  ASSERT_EQ(kResultOk, view->queryInterface(IPlugViewContentScaleSupport::kIid.bytes,
                                            reinterpret_cast<void**>(&scaling)));
  const auto expectSize = [&](double scale, float factor)
  {
    ViewRect size{};
    ASSERT_EQ(kResultOk, view->getSize(&size));
    EXPECT_EQ(static_cast<int>(std::floor(kPanelWidth * scale)), size.right - size.left) << factor;
    EXPECT_EQ(static_cast<int>(std::floor(kPanelHeight * scale)), size.bottom - size.top) << factor;
  };
  const struct
  {
    float factor;
    double scale;
  } cases[] = {{2.0f, 2.0},  {1.5f, 1.5}, {1.0f, 1.0}, {1.25f, 1.5}, {1.2f, 1.0},
               {1.75f, 2.0}, {1.7f, 1.5}, {3.0f, 2.0}, {0.5f, 1.0},  {1.0e30f, 2.0}};
  for (const auto& c : cases)
  {
    EXPECT_EQ(kResultOk, scaling->setContentScaleFactor(c.factor)) << c.factor;
    expectSize(c.scale, c.factor);
  }
  ASSERT_EQ(kResultOk, scaling->setContentScaleFactor(1.5f));
  for (float bad : {0.0f, -2.0f, std::nanf(""), INFINITY})
  {
    EXPECT_EQ(kResultFalse, scaling->setContentScaleFactor(bad)) << bad;
    expectSize(1.5, bad);
  }
  scaling->release();
  view->release();
}

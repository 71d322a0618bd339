// The module through clap_entry as a scanner sees it: entry, factory,
// descriptor, ports, parameters with their texts, latency and the editor's
// answers.
#include "tests/clap/ClapTestModule.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using ClapModule = ClapTest;

TEST_F(ClapModule, EntryAndFactoryAnswerOnlyTheirOwnIds)
{
  const clap_plugin_entry_t& entry = clap->Entry();
  EXPECT_GE(entry.clap_version.major, 1u);
  // A second init without deinit is allowed and balanced by its own deinit.
  EXPECT_TRUE(entry.init(kClapModulePath));
  entry.deinit();
  EXPECT_EQ(entry.get_factory("clap.plugin-factory"), &clap->Factory());
  for (const char* id : {"clap.plugin-factory/2", "clap.plugin-factor", "", "clap.preset-load"})
    EXPECT_EQ(entry.get_factory(id), nullptr) << id;
  EXPECT_EQ(entry.get_factory(nullptr), nullptr);

  const clap_plugin_factory_t& factory = clap->Factory();
  EXPECT_EQ(factory.get_plugin_count(&factory), 1u);
  EXPECT_EQ(factory.get_plugin_descriptor(&factory, 1), nullptr);
  for (const char* id :
       {"com.tarvossa.orvel-eq2", "com.tarvossa.orvel-e", "", "COM.TARVOSSA.ORVEL-EQ"})
    EXPECT_EQ(factory.create_plugin(&factory, clap->Host(), id), nullptr) << id;
  clap_host_t preRelease = *clap->Host();
  preRelease.clap_version = {0, 9, 0};
  EXPECT_EQ(factory.create_plugin(&factory, &preRelease, "com.tarvossa.orvel-eq"), nullptr);
}

// Hosts are told to deactivate and close the editor first; one that does
// not still gets a clean end.
TEST_F(ClapModule, DestroyedWhileActiveAndWithAnEditorEndsCleanly)
{
  const clap_plugin_factory_t& factory = clap->Factory();
  const clap_plugin_t* other =
      factory.create_plugin(&factory, clap->Host(), "com.tarvossa.orvel-eq");
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(other->init(other));
  ASSERT_TRUE(other->activate(other, 44100, 1, 128));
  ASSERT_TRUE(other->start_processing(other));
  const auto* gui = static_cast<const clap_plugin_gui_t*>(other->get_extension(other, "clap.gui"));
  ASSERT_NE(gui, nullptr);
  const char* api = nullptr;
  bool floating = false;
  gui->get_preferred_api(other, &api, &floating);
  gui->create(other, api, false);
  other->destroy(other);
}

TEST_F(ClapModule, DescriptorNamesTheProduct)
{
  const clap_plugin_descriptor_t* d = clap->Plugin().desc;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d, clap->Factory().get_plugin_descriptor(&clap->Factory(), 0));
  EXPECT_STREQ(d->id, "com.tarvossa.orvel-eq");
  EXPECT_STREQ(d->name, "Orvel EQ");
  EXPECT_STREQ(d->vendor, "Tarvossa Audio");
  EXPECT_STREQ(d->version, "2.0.0");
  std::vector<std::string> features;
  for (const char* const* f = d->features; *f; ++f) features.push_back(*f);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "equalizer", "stereo"}));
  for (const char* text : {d->url, d->manual_url, d->support_url, d->description})
    EXPECT_NE(text, nullptr);
}

TEST_F(ClapModule, OneStereoMainPortEachWayThatMayRunInPlace)
{
  const clap_plugin_audio_ports_t* ports = clap->AudioPorts();
  ASSERT_NE(ports, nullptr);
  for (bool input : {true, false})
  {
    EXPECT_EQ(ports->count(&clap->Plugin(), input), 1u);
    clap_audio_port_info_t info{};
    ASSERT_TRUE(ports->get(&clap->Plugin(), 0, input, &info));
    EXPECT_EQ(info.id, 0u);
    EXPECT_STREQ(info.name, input ? "Input" : "Output");
    EXPECT_EQ(info.channel_count, 2u);
    EXPECT_STREQ(info.port_type, "stereo");
    EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS);
    EXPECT_EQ(info.in_place_pair, 0u);
    EXPECT_FALSE(ports->get(&clap->Plugin(), 1, input, &info));
  }
}

TEST_F(ClapModule, ParametersComeFromTheTableInPlainUnits)
{
  const clap_plugin_params_t* params = clap->Params();
  ASSERT_NE(params, nullptr);
  ASSERT_EQ(params->count(&clap->Plugin()), static_cast<uint32_t>(ParamCount));
  for (const EqParameterRow& row : kEqParameters)
  {
    SCOPED_TRACE(row.name);
    clap_param_info_t info;
    std::memset(&info, 0xA5, sizeof info);
    ASSERT_TRUE(params->get_info(&clap->Plugin(), row.index, &info));
    EXPECT_EQ(info.id, static_cast<clap_id>(row.index));
    EXPECT_STREQ(info.name, row.name);
    EXPECT_STREQ(info.module, "");
    EXPECT_EQ(info.min_value, row.min);
    EXPECT_EQ(info.max_value, row.max);
    EXPECT_EQ(info.default_value, row.defaultValue);
    EXPECT_EQ(clap->Value(row.index), row.defaultValue);
    const bool stepped = row.kind == IParameter::KindEnumerated;
    EXPECT_EQ(info.flags,
              stepped ? CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM | CLAP_PARAM_IS_AUTOMATABLE
                      : CLAP_PARAM_IS_AUTOMATABLE);
  }
  clap_param_info_t info{};
  EXPECT_FALSE(params->get_info(&clap->Plugin(), ParamCount, &info));
  double value = 7;
  EXPECT_FALSE(params->get_value(&clap->Plugin(), ParamCount, &value));
  EXPECT_FALSE(params->get_value(&clap->Plugin(), CLAP_INVALID_ID, &value));
}

TEST_F(ClapModule, SteppedValuesReadAndParseAsTheirTexts)
{
  const clap_plugin_params_t* params = clap->Params();
  for (const EqParameterRow& row : kEqParameters)
  {
    if (row.kind != IParameter::KindEnumerated) continue;
    for (int k = 0; k < row.stepCount; ++k)
    {
      EXPECT_EQ(clap->ValueText(row.index, k), row.steps[k].text);
      // Hosts may send a value between steps; it stands for the step below.
      EXPECT_EQ(clap->ValueText(row.index, k + 0.75), row.steps[k].text);
      double value = -1;
      ASSERT_TRUE(params->text_to_value(&clap->Plugin(), row.index, row.steps[k].text, &value));
      EXPECT_EQ(value, k) << row.steps[k].text;
    }
  }
}

TEST_F(ClapModule, LevelTextsCarryTheirUnitAndRoundTrip)
{
  const clap_plugin_params_t* params = clap->Params();
  EXPECT_EQ(clap->ValueText(ParamLowShelfLevel, 2.5), "2.5 dB");
  EXPECT_EQ(clap->ValueText(ParamGain, -20), "-20.0 dB");
  EXPECT_EQ(clap->ValueText(ParamGain, 0), "0 dB");
  const struct
  {
    const char* text;
    double value;
  } parsed[] = {{"2.5 dB", 2.5}, {"-7", -7}, {"  4.25dB", 4.25}, {"100 dB", 20},
                {"-1e9", -20},   {"dB", 0},  {"nan", 0}};
  for (const auto& p : parsed)
  {
    double value = 99;
    ASSERT_TRUE(params->text_to_value(&clap->Plugin(), ParamLowShelfLevel, p.text, &value));
    EXPECT_EQ(value, p.value) << p.text;
  }
  // Text, value, text again: the second text is the first.
  for (int param : {ParamLowShelfLevel, ParamGain})
    for (double v = kEqParameters[param].min; v <= kEqParameters[param].max; v += 0.37)
    {
      const std::string first = clap->ValueText(param, v);
      double back = 0;
      ASSERT_TRUE(params->text_to_value(&clap->Plugin(), param, first.c_str(), &back));
      EXPECT_EQ(clap->ValueText(param, back), first);
    }
  char small[1];
  double value = 0;
  EXPECT_FALSE(params->value_to_text(&clap->Plugin(), ParamGain, 1.0, small, sizeof small));
  EXPECT_FALSE(params->value_to_text(&clap->Plugin(), ParamCount, 1.0, nullptr, 0));
  EXPECT_FALSE(params->text_to_value(&clap->Plugin(), ParamCount, "1", &value));
  EXPECT_FALSE(params->text_to_value(&clap->Plugin(), ParamGain, nullptr, &value));
}

TEST_F(ClapModule, NoLatencyAndAFixedEmbeddedEditor)
{
  const auto* latency = clap->ExtensionTable<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
  ASSERT_NE(latency, nullptr);
  EXPECT_EQ(latency->get(&clap->Plugin()), 0u);
  EXPECT_EQ(clap->ExtensionTable<void>("clap.note-ports"), nullptr);
  EXPECT_EQ(clap->ExtensionTable<void>("clap.params.x"), nullptr);

  const clap_plugin_gui_t* gui = clap->Gui();
  ASSERT_NE(gui, nullptr);
  const char* api = nullptr;
  bool floating = true;
  ASSERT_TRUE(gui->get_preferred_api(&clap->Plugin(), &api, &floating));
#if defined(_WIN32)
  EXPECT_STREQ(api, "win32");
#else
  EXPECT_STREQ(api, "x11");
#endif
  EXPECT_FALSE(floating);
  for (const char* other : {"cocoa", "wayland", "x11 "})
    EXPECT_FALSE(gui->is_api_supported(&clap->Plugin(), other, false)) << other;
  EXPECT_FALSE(gui->is_api_supported(&clap->Plugin(), api, true));
  EXPECT_FALSE(gui->create(&clap->Plugin(), api, true));
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(gui->get_size(&clap->Plugin(), &width, &height));
  EXPECT_EQ(width, 664u);
  EXPECT_EQ(height, 215u);
  EXPECT_FALSE(gui->can_resize(&clap->Plugin()));
  EXPECT_TRUE(gui->set_size(&clap->Plugin(), 664, 215));
  EXPECT_FALSE(gui->set_size(&clap->Plugin(), 665, 215));
}

// The host's scale picks the nearest of 1, 1.5 and 2 (halfway upwards) and
// the size follows it; the host still cannot resize the panel itself. A
// scale that is no number of pixels is refused and changes nothing.
TEST_F(ClapModule, TheHostsScaleSizesTheEditorAtTheNearestScale)
{
#if !defined(_WIN32)
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "on Linux the editor is offered with a display only";
#endif
  const clap_plugin_gui_t* gui = clap->Gui();
  ASSERT_NE(gui, nullptr);
  const auto expectSize = [&](double scale, double asked)
  {
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(&clap->Plugin(), &width, &height));
    EXPECT_EQ(width, static_cast<uint32_t>(std::floor(664 * scale))) << asked;
    EXPECT_EQ(height, static_cast<uint32_t>(std::floor(215 * scale))) << asked;
    EXPECT_TRUE(gui->set_size(&clap->Plugin(), width, height)) << asked;
  };
  const struct
  {
    double asked, scale;
  } cases[] = {{2.0, 2.0},  {1.5, 1.5}, {1.0, 1.0}, {1.25, 1.5}, {1.2, 1.0},
               {1.75, 2.0}, {1.7, 1.5}, {4.0, 2.0}, {0.5, 1.0}};
  for (const auto& c : cases)
  {
    EXPECT_TRUE(gui->set_scale(&clap->Plugin(), c.asked)) << c.asked;
    expectSize(c.scale, c.asked);
    EXPECT_FALSE(gui->can_resize(&clap->Plugin()));
  }
  ASSERT_TRUE(gui->set_scale(&clap->Plugin(), 2.0));
  for (double bad : {0.0, -1.5, std::nan(""), HUGE_VAL})
  {
    EXPECT_FALSE(gui->set_scale(&clap->Plugin(), bad)) << bad;
    expectSize(2.0, bad);
  }
}

} // namespace

// What a host reads from the bundle through lilv, against the parameter
// table and the plug-in's published identity.
#include "plug/EqParameterTable.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/ui/ui.h>
#include <lv2/units/units.h>

#include <map>
#include <set>
#include <string>

namespace
{

constexpr const char* kPluginUri = "https://tarvossa.audio/plugins/orvel-eq";
// Sessions store controls by these: they must never change.
constexpr const char* kSymbols[ParamCount] = {
    "hpf",       "low_shelf_freq", "low_shelf_level",  "mid1_freq", "mid1_level",
    "mid2_freq", "mid2_level",     "high_shelf_level", "gain",      "oversample"};
constexpr const char* kAudioSymbols[] = {"in_left", "in_right", "out_left", "out_right"};

class Lv2BundleData : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(world, nullptr);
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, ORVEL_LV2_BUNDLE "/");
    lilv_world_load_bundle(world, bundle);
    lilv_node_free(bundle);
    plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), Uri(kPluginUri));
    ASSERT_NE(plugin, nullptr);
  }
  void TearDown() override
  {
    for (LilvNode* node : nodes) lilv_node_free(node);
    lilv_world_free(world);
  }

  // Freed with the fixture.
  LilvNode* Uri(const char* uri)
  {
    nodes.push_back(lilv_new_uri(world, uri));
    return nodes.back();
  }
  const LilvPort* Port(uint32_t index) const
  {
    return lilv_plugin_get_port_by_index(plugin, index);
  }
  bool HasProperty(const LilvPort* port, const char* property)
  {
    return lilv_port_has_property(plugin, port, Uri(property));
  }
  std::string PortUnit(const LilvPort* port)
  {
    LilvNodes* units = lilv_port_get_value(plugin, port, Uri(LV2_UNITS__unit));
    std::string unit = units ? lilv_node_as_uri(lilv_nodes_get_first(units)) : "";
    lilv_nodes_free(units);
    return unit;
  }
  std::map<float, std::string> ScalePoints(const LilvPort* port) const
  {
    std::map<float, std::string> points;
    LilvScalePoints* all = lilv_port_get_scale_points(plugin, port);
    LILV_FOREACH(scale_points, i, all)
    {
      const LilvScalePoint* point = lilv_scale_points_get(all, i);
      points[lilv_node_as_float(lilv_scale_point_get_value(point))] =
          lilv_node_as_string(lilv_scale_point_get_label(point));
    }
    lilv_scale_points_free(all);
    return points;
  }

  LilvWorld* world = lilv_world_new();
  const LilvPlugin* plugin = nullptr;
  std::vector<LilvNode*> nodes;
};

TEST_F(Lv2BundleData, IdentityAndFeatures)
{
  LilvNode* name = lilv_plugin_get_name(plugin);
  EXPECT_STREQ(lilv_node_as_string(name), "Orvel EQ");
  lilv_node_free(name);
  LilvNode* author = lilv_plugin_get_author_name(plugin);
  ASSERT_NE(author, nullptr);
  EXPECT_STREQ(lilv_node_as_string(author), "Tarvossa Audio");
  lilv_node_free(author);
  LilvNodes* types = lilv_plugin_get_value(plugin, Uri(LILV_NS_RDF "type"));
  EXPECT_TRUE(lilv_nodes_contains(types, Uri(LV2_CORE__EQPlugin)));
  lilv_nodes_free(types);

  // Version 2.0.0: LV2 carries the minor and micro numbers only.
  const struct
  {
    const char* predicate;
    int value;
  } versions[] = {{LV2_CORE__minorVersion, 0}, {LV2_CORE__microVersion, 0}};
  for (const auto& v : versions)
  {
    LilvNodes* found = lilv_plugin_get_value(plugin, Uri(v.predicate));
    ASSERT_NE(found, nullptr) << v.predicate;
    EXPECT_EQ(lilv_node_as_int(lilv_nodes_get_first(found)), v.value) << v.predicate;
    lilv_nodes_free(found);
  }
  LilvNodes* licence = lilv_plugin_get_value(plugin, Uri("http://usefulinc.com/ns/doap#license"));
  ASSERT_NE(licence, nullptr);
  EXPECT_STREQ(lilv_node_as_uri(lilv_nodes_get_first(licence)),
               "http://opensource.org/licenses/MIT");
  lilv_nodes_free(licence);

  EXPECT_TRUE(lilv_plugin_has_feature(plugin, Uri(LV2_CORE__hardRTCapable)));
  LilvNodes* required = lilv_plugin_get_required_features(plugin);
  EXPECT_EQ(lilv_nodes_size(required), 0u) << "the DSP side needs nothing of its host";
  lilv_nodes_free(required);
  EXPECT_FALSE(lilv_plugin_has_latency(plugin));
}

TEST_F(Lv2BundleData, StereoAudioPortsThenOneControlPerParameter)
{
  ASSERT_EQ(lilv_plugin_get_num_ports(plugin), 4u + ParamCount);
  for (uint32_t p = 0; p < 4; ++p)
  {
    const LilvPort* port = Port(p);
    EXPECT_TRUE(lilv_port_is_a(plugin, port, Uri(LV2_CORE__AudioPort)));
    EXPECT_TRUE(
        lilv_port_is_a(plugin, port, Uri(p < 2 ? LV2_CORE__InputPort : LV2_CORE__OutputPort)));
    EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), kAudioSymbols[p]);
  }
}

TEST_F(Lv2BundleData, ControlPortsMatchTheParameterTable)
{
  const uint32_t count = lilv_plugin_get_num_ports(plugin);
  std::vector<float> minimum(count), maximum(count), defaults(count);
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  for (const EqParameterRow& row : kEqParameters)
  {
    SCOPED_TRACE(row.name);
    const uint32_t index = 4 + uint32_t(row.index);
    const LilvPort* port = Port(index);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(lilv_port_is_a(plugin, port, Uri(LV2_CORE__ControlPort)));
    EXPECT_TRUE(lilv_port_is_a(plugin, port, Uri(LV2_CORE__InputPort)));
    EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), kSymbols[row.index]);
    LilvNode* name = lilv_port_get_name(plugin, port);
    EXPECT_STREQ(lilv_node_as_string(name), row.name);
    lilv_node_free(name);
    EXPECT_EQ(minimum[index], float(row.min));
    EXPECT_EQ(maximum[index], float(row.max));
    EXPECT_EQ(defaults[index], float(row.defaultValue));
    EXPECT_EQ(PortUnit(port), std::string(row.label) == "dB" ? LV2_UNITS__db : "");

    const bool stepped = row.kind == IParameter::KindEnumerated;
    const bool isSwitch = stepped && row.stepCount == 2;
    EXPECT_EQ(HasProperty(port, LV2_CORE__integer), stepped);
    EXPECT_EQ(HasProperty(port, LV2_CORE__enumeration), stepped && !isSwitch);
    EXPECT_EQ(HasProperty(port, LV2_CORE__toggled), isSwitch);
    EXPECT_FALSE(HasProperty(port, LV2_PORT_PROPS__logarithmic));
    std::map<float, std::string> expected;
    for (int k = 0; stepped && k < row.stepCount; ++k) expected[float(k)] = row.steps[k].text;
    EXPECT_EQ(ScalePoints(port), expected);
  }
}

TEST_F(Lv2BundleData, ThirtyPresetsAndAnX11UiOfItsOwn)
{
  LilvNodes* presets = lilv_plugin_get_related(plugin, Uri(LV2_PRESETS__Preset));
  EXPECT_EQ(lilv_nodes_size(presets), 30u);
  std::set<std::string> labels;
  LILV_FOREACH(nodes, i, presets)
  {
    const LilvNode* preset = lilv_nodes_get(presets, i);
    lilv_world_load_resource(world, preset);
    LilvNodes* label = lilv_world_find_nodes(world, preset, Uri(LILV_NS_RDFS "label"), nullptr);
    if (label) labels.insert(lilv_node_as_string(lilv_nodes_get_first(label)));
    lilv_nodes_free(label);
  }
  lilv_nodes_free(presets);
  EXPECT_EQ(labels.size(), 30u);
  EXPECT_EQ(labels.count("Default"), 1u);

  LilvUIs* uis = lilv_plugin_get_uis(plugin);
  ASSERT_EQ(lilv_uis_size(uis), 1u);
  const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
  EXPECT_TRUE(lilv_ui_is_a(ui, Uri(LV2_UI__X11UI)));
  char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
  EXPECT_EQ(std::string(binary), std::string(ORVEL_LV2_BUNDLE "/orvel-eq-ui.so"));
  lilv_free(binary);
  LilvNode* binaryOfPlugin = lilv_node_duplicate(lilv_plugin_get_library_uri(plugin));
  EXPECT_FALSE(lilv_node_equals(binaryOfPlugin, lilv_ui_get_binary_uri(ui)))
      << "the DSP and the UI are binaries of their own";
  lilv_node_free(binaryOfPlugin);
  lilv_uis_free(uis);
}

} // namespace

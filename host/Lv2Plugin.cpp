#include "host/Lv2Plugin.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/units/units.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace
{

bool IsFolder(const std::string& path)
{
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lilv's nodes are freed by whoever asked for them.
struct NodeDeleter
{
  void operator()(LilvNode* node) const { lilv_node_free(node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

// lilv's state objects are freed by whoever made them.
struct StateDeleter
{
  void operator()(LilvState* state) const { lilv_state_free(state); }
};
using State = std::unique_ptr<LilvState, StateDeleter>;

Node UriNode(LilvWorld* world, const char* uri)
{
  return Node(lilv_new_uri(world, uri));
}

// The one plug-in whose bundle is the folder; none for none or several.
const LilvPlugin* PluginInBundle(LilvWorld* world, const std::string& folder)
{
  std::string path = folder;
  if (path.back() != '/') path += '/';
  Node bundle(lilv_new_file_uri(world, nullptr, path.c_str()));
  lilv_world_load_bundle(world, bundle.get());
  const LilvPlugins* all = lilv_world_get_all_plugins(world);
  const LilvPlugin* found = nullptr;
  LILV_FOREACH(plugins, i, all)
  {
    const LilvPlugin* p = lilv_plugins_get(all, i);
    if (!lilv_node_equals(lilv_plugin_get_bundle_uri(p), bundle.get())) continue;
    if (found) return nullptr;
    found = p;
  }
  return found;
}

float FloatOf(const LilvNode* node, float fallback)
{
  return node && (lilv_node_is_float(node) || lilv_node_is_int(node)) ? lilv_node_as_float(node)
                                                                      : fallback;
}

// The symbols of the units ontology's common units, for a world that has not
// loaded the ontology (a bundle loaded by its folder).
std::string KnownUnitSymbol(const std::string& unitUri)
{
  static const std::pair<const char*, const char*> known[] = {
      {LV2_UNITS__db, "dB"}, {LV2_UNITS__hz, "Hz"}, {LV2_UNITS__khz, "kHz"},
      {LV2_UNITS__ms, "ms"}, {LV2_UNITS__s, "s"},   {LV2_UNITS__pc, "%"}};
  for (const auto& [uri, symbol] : known)
    if (unitUri == uri) return symbol;
  return "";
}

// The fewest decimals that read back as the same float: "6.5", "0.1", "-3",
// "20"; the nine digits that always do for a float no decimals hold.
std::string ShortestText(float value)
{
  char text[64];
  for (int decimals = 0; decimals <= 6; ++decimals)
  {
    std::snprintf(text, sizeof text, "%.*f", decimals, double(value));
    if (std::strtof(text, nullptr) == value) return text;
  }
  std::snprintf(text, sizeof text, "%.9g", double(value));
  return text;
}

std::string Folded(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text)
{
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Digits compared by their value, so that "preset-2" comes before "preset-10".
bool NaturallyBefore(const std::string& a, const std::string& b)
{
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
  {
    if (std::isdigit(static_cast<unsigned char>(a[i])) &&
        std::isdigit(static_cast<unsigned char>(b[j])))
    {
      const size_t endA = a.find_first_not_of("0123456789", i);
      const size_t endB = b.find_first_not_of("0123456789", j);
      const std::string numberA = a.substr(i, endA - i), numberB = b.substr(j, endB - j);
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
      if (numberA != numberB) return numberA < numberB;
      i = endA == std::string::npos ? a.size() : endA;
      j = endB == std::string::npos ? b.size() : endB;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}

} // namespace

std::unique_ptr<Lv2Plugin> Lv2Plugin::Load(const std::string& bundleOrUri, double sampleRate,
                                           std::string& error)
{
  std::unique_ptr<Lv2Plugin> loaded(new Lv2Plugin);
  loaded->world = lilv_world_new();
  if (!loaded->world)
  {
    error = "lilv has no world";
    return nullptr;
  }
  if (IsFolder(bundleOrUri))
  {
    loaded->plugin = PluginInBundle(loaded->world, bundleOrUri);
  }
  else
  {
    lilv_world_load_all(loaded->world);
    Node uri = UriNode(loaded->world, bundleOrUri.c_str());
    loaded->plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(loaded->world), uri.get());
  }
  if (!loaded->plugin)
  {
    error = "no LV2 plug-in at " + bundleOrUri;
    return nullptr;
  }
  if (!loaded->Instantiate(sampleRate, error)) return nullptr;
  return loaded;
}

bool Lv2Plugin::Instantiate(double sampleRate, std::string& error)
{
  Node audio = UriNode(world, LILV_URI_AUDIO_PORT);
  Node control = UriNode(world, LILV_URI_CONTROL_PORT);
  Node input = UriNode(world, LILV_URI_INPUT_PORT);
  const uint32_t count = lilv_plugin_get_num_ports(plugin);
  std::vector<float> minimum(count), maximum(count), defaults(count);
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  for (uint32_t p = 0; p < count; ++p)
  {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
    const bool in = lilv_port_is_a(plugin, port, input.get());
    if (lilv_port_is_a(plugin, port, audio.get()))
    {
      (in ? audioInputs : audioOutputs).push_back(p);
    }
    else if (in && lilv_port_is_a(plugin, port, control.get()))
    {
      ReadControl(p, minimum[p], maximum[p], std::isnan(defaults[p]) ? minimum[p] : defaults[p]);
    }
    else if (lilv_port_is_a(plugin, port, control.get()))
    {
      outputControlPorts.push_back(p);
    }
    else
    {
      error = "port " + std::to_string(p) + " is of a kind this host does not connect";
      return false;
    }
  }
  for (const Lv2Control& c : controls) values.push_back(c.defaultValue);
  outputControls.assign(outputControlPorts.size(), 0.0f);
  presets = PresetUris();
  for (const std::string& uri : presets)
  {
    Node preset = UriNode(world, uri.c_str());
    lilv_world_load_resource(world, preset.get());
  }
  instance = lilv_plugin_instantiate(plugin, sampleRate, urids.Features());
  if (!instance)
  {
    error = "the plug-in refused to instantiate";
    return false;
  }
  instanceRate = sampleRate;
  lilv_instance_activate(instance);
  active = true;
  return true;
}

void Lv2Plugin::ReadControl(uint32_t index, float minimum, float maximum, float defaultValue)
{
  const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
  Lv2Control c;
  c.port = index;
  c.symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
  Node name(lilv_port_get_name(plugin, port));
  c.name = name ? lilv_node_as_string(name.get()) : "";
  c.minimum = minimum;
  c.maximum = maximum;
  c.defaultValue = defaultValue;
  for (const char* property : {LV2_CORE__integer, LV2_CORE__enumeration, LV2_CORE__toggled})
  {
    Node node = UriNode(world, property);
    if (lilv_port_has_property(plugin, port, node.get())) c.stepped = true;
  }
  Node unitPredicate = UriNode(world, LV2_UNITS__unit);
  Node unit(lilv_port_get(plugin, port, unitPredicate.get()));
  if (unit && lilv_node_is_uri(unit.get()))
  {
    c.unit = Text(unit.get(), LV2_UNITS__symbol);
    if (c.unit.empty()) c.unit = KnownUnitSymbol(lilv_node_as_uri(unit.get()));
  }
  LilvScalePoints* points = lilv_port_get_scale_points(plugin, port);
  LILV_FOREACH(scale_points, i, points)
  {
    const LilvScalePoint* point = lilv_scale_points_get(points, i);
    c.points.emplace_back(lilv_node_as_string(lilv_scale_point_get_label(point)),
                          FloatOf(lilv_scale_point_get_value(point), 0.0f));
  }
  lilv_scale_points_free(points);
  controls.push_back(c);
}

std::string Lv2Plugin::Text(const LilvNode* subject, const char* predicate) const
{
  Node property = UriNode(world, predicate);
  Node value(lilv_world_get(world, subject, property.get(), nullptr));
  return value ? lilv_node_as_string(value.get()) : "";
}

Lv2Plugin::~Lv2Plugin()
{
  if (instance)
  {
    if (active) lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
  }
  if (world) lilv_world_free(world);
}

std::string Lv2Plugin::Uri() const
{
  return lilv_node_as_uri(lilv_plugin_get_uri(plugin));
}

std::string Lv2Plugin::Name()
{
  Node name(lilv_plugin_get_name(plugin));
  return name ? lilv_node_as_string(name.get()) : "";
}

std::string Lv2Plugin::Vendor()
{
  Node author(lilv_plugin_get_author_name(plugin));
  return author ? lilv_node_as_string(author.get()) : "";
}

std::string Lv2Plugin::VersionText()
{
  const LilvNode* uri = lilv_plugin_get_uri(plugin);
  const std::string minor = Text(uri, LV2_CORE__minorVersion);
  const std::string micro = Text(uri, LV2_CORE__microVersion);
  return minor.empty() || micro.empty() ? "" : minor + "." + micro;
}

int Lv2Plugin::FindControl(const std::string& symbol) const
{
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i].symbol == symbol) return int(i);
  return -1;
}

std::vector<std::string> Lv2Plugin::PresetUris() const
{
  Node presetClass = UriNode(world, LV2_PRESETS__Preset);
  std::vector<std::string> uris;
  LilvNodes* related = lilv_plugin_get_related(plugin, presetClass.get());
  LILV_FOREACH(nodes, i, related) uris.push_back(lilv_node_as_uri(lilv_nodes_get(related, i)));
  lilv_nodes_free(related);
  std::sort(uris.begin(), uris.end(), NaturallyBefore);
  return uris;
}

bool Lv2Plugin::ApplyPreset(const std::string& presetUri)
{
  const std::vector<std::string> known = PresetUris();
  if (std::find(known.begin(), known.end(), presetUri) == known.end()) return false;
  Node preset = UriNode(world, presetUri.c_str());
  lilv_world_load_resource(world, preset.get());
  Node portPredicate = UriNode(world, LV2_CORE__port);
  Node symbolPredicate = UriNode(world, LV2_CORE__symbol);
  Node valuePredicate = UriNode(world, LV2_PRESETS__value);
  LilvNodes* ports = lilv_world_find_nodes(world, preset.get(), portPredicate.get(), nullptr);
  bool ok = true;
  LILV_FOREACH(nodes, i, ports)
  {
    const LilvNode* port = lilv_nodes_get(ports, i);
    Node symbol(lilv_world_get(world, port, symbolPredicate.get(), nullptr));
    Node value(lilv_world_get(world, port, valuePredicate.get(), nullptr));
    const int control = symbol ? FindControl(lilv_node_as_string(symbol.get())) : -1;
    if (control < 0 || !value)
      ok = false;
    else
      values[size_t(control)] = FloatOf(value.get(), values[size_t(control)]);
  }
  lilv_nodes_free(ports);
  return ok;
}

void Lv2Plugin::Reactivate()
{
  if (active) lilv_instance_deactivate(instance);
  lilv_instance_activate(instance);
  active = true;
}

void Lv2Plugin::Run(float* const* inputs, float* const* outputs, uint32_t frames)
{
  for (size_t i = 0; i < audioInputs.size(); ++i)
    lilv_instance_connect_port(instance, audioInputs[i], inputs[i]);
  for (size_t i = 0; i < audioOutputs.size(); ++i)
    lilv_instance_connect_port(instance, audioOutputs[i], outputs[i]);
  for (size_t i = 0; i < controls.size(); ++i)
    lilv_instance_connect_port(instance, controls[i].port, &values[i]);
  for (size_t i = 0; i < outputControlPorts.size(); ++i)
    lilv_instance_connect_port(instance, outputControlPorts[i], &outputControls[i]);
  lilv_instance_run(instance, frames);
}

// ---- As a HostedPlugin ------------------------------------------------------------------

double Lv2Plugin::PlainFromNormalized(int index, double normalized) const
{
  const Lv2Control& c = controls[size_t(index)];
  if (std::isnan(normalized)) normalized = 0.0;
  normalized = std::clamp(normalized, 0.0, 1.0);
  const double plain = c.minimum + normalized * (double(c.maximum) - c.minimum);
  return c.stepped ? std::round(plain) : plain;
}

double Lv2Plugin::NormalizedFromPlain(int index, double plain) const
{
  const Lv2Control& c = controls[size_t(index)];
  const double range = double(c.maximum) - c.minimum;
  if (!(range > 0.0)) return 0.0;
  return std::clamp((plain - c.minimum) / range, 0.0, 1.0);
}

double Lv2Plugin::NormalizedValue(int index)
{
  return NormalizedFromPlain(index, values[size_t(index)]);
}

void Lv2Plugin::SetNormalizedValue(int index, double normalized)
{
  values[size_t(index)] = float(PlainFromNormalized(index, normalized));
}

std::string Lv2Plugin::ParameterDisplay(int index)
{
  const float value = values[size_t(index)];
  for (const auto& [label, pointValue] : controls[size_t(index)].points)
    if (pointValue == value) return label;
  return ShortestText(value);
}

bool Lv2Plugin::ParseParameterText(int index, const std::string& text, double* normalized)
{
  const Lv2Control& c = controls[size_t(index)];
  const std::string wanted = Folded(Trimmed(text));
  for (const auto& [label, pointValue] : c.points)
  {
    if (Folded(label) != wanted) continue;
    *normalized = NormalizedFromPlain(index, pointValue);
    return true;
  }
  char* end = nullptr;
  const double plain = std::strtod(wanted.c_str(), &end);
  const std::string unit = Trimmed(end);
  if (end == wanted.c_str() || !(plain >= c.minimum && plain <= c.maximum) ||
      !(unit.empty() || unit == Folded(c.unit)))
    return false;
  *normalized = NormalizedFromPlain(index, plain);
  return true;
}

std::string Lv2Plugin::ProgramNameAt(int index)
{
  if (index < 0 || index >= ProgramCount()) return "";
  Node preset = UriNode(world, presets[size_t(index)].c_str());
  return Text(preset.get(), LILV_NS_RDFS "label");
}

void Lv2Plugin::SelectProgram(int index)
{
  if (index < 0 || index >= ProgramCount() || !ApplyPreset(presets[size_t(index)])) return;
  currentPreset = index;
}

const void* Lv2Plugin::PortValue(const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
  auto& plug = *static_cast<Lv2Plugin*>(self);
  const int control = plug.FindControl(symbol);
  if (control < 0) return nullptr;
  *size = sizeof(float);
  *type = plug.urids.Map(LV2_ATOM__Float);
  return &plug.values[size_t(control)];
}

// Only floats go into control ports; a value of another type is passed over.
void Lv2Plugin::SetPortValue(const char* symbol, void* self, const void* value, uint32_t size,
                             uint32_t type)
{
  auto& plug = *static_cast<Lv2Plugin*>(self);
  const int control = plug.FindControl(symbol);
  if (control < 0 || size != sizeof(float) || type != plug.urids.Map(LV2_ATOM__Float)) return;
  plug.values[size_t(control)] = *static_cast<const float*>(value);
}

std::vector<std::uint8_t> Lv2Plugin::SaveStateBytes()
{
  if (!instance) return {};
  State state(lilv_state_new_from_instance(
      plugin, instance, urids.MapFeatureData(), nullptr, nullptr, nullptr, nullptr, PortValue, this,
      LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, urids.Features()));
  char* text = state ? lilv_state_to_string(world, urids.MapFeatureData(), urids.UnmapFeatureData(),
                                            state.get(), "urn:orvel-host:state", nullptr)
                     : nullptr;
  if (!text) return {};
  const std::string turtle = text;
  lilv_free(text);
  return std::vector<std::uint8_t>(turtle.begin(), turtle.end());
}

bool Lv2Plugin::LoadStateBytes(const std::vector<std::uint8_t>& bytes)
{
  if (!instance) return false;
  const std::string text(bytes.begin(), bytes.end());
  if (text.find('\0') != std::string::npos) return false;
  State state(lilv_state_new_from_string(world, urids.MapFeatureData(), text.c_str()));
  if (!state ||
      !lilv_node_equals(lilv_state_get_plugin_uri(state.get()), lilv_plugin_get_uri(plugin)))
    return false;
  lilv_state_restore(state.get(), instance, SetPortValue, this, 0, urids.Features());
  return true;
}

void Lv2Plugin::Prepare(double rate, int)
{
  SetProcessing(false);
  if (rate == instanceRate) return;
  lilv_instance_free(instance);
  instance = lilv_plugin_instantiate(plugin, rate, urids.Features());
  instanceRate = instance ? rate : 0.0;
}

void Lv2Plugin::SetProcessing(bool on)
{
  if (!instance || on == active) return;
  if (on)
    lilv_instance_activate(instance);
  else
    lilv_instance_deactivate(instance);
  active = on;
}

bool Lv2Plugin::Start(double rate, int maxBlock, int channels)
{
  Prepare(rate, maxBlock);
  if (channels != AudioInputCount() || channels != AudioOutputCount()) return false;
  SetProcessing(true);
  return active;
}

bool Lv2Plugin::ProcessFloat(float** inputs, float** outputs, int frames,
                             const HostedChange* changes, int changeCount)
{
  SetProcessing(true);
  if (!active || frames < 0) return false;
  std::vector<float*> in(audioInputs.size()), out(audioOutputs.size());
  int done = 0;
  auto runTo = [&](int end)
  {
    if (end <= done) return;
    for (size_t c = 0; c < in.size(); ++c) in[c] = inputs[c] + done;
    for (size_t c = 0; c < out.size(); ++c) out[c] = outputs[c] + done;
    Run(in.data(), out.data(), uint32_t(end - done));
    done = end;
  };
  for (int i = 0; i < changeCount; ++i)
  {
    const HostedChange& change = changes[i];
    if (change.paramIndex < 0 || change.paramIndex >= ControlCount()) continue;
    runTo(std::clamp(change.offset, 0, std::max(frames - 1, 0)));
    SetNormalizedValue(change.paramIndex, change.normalizedValue);
  }
  runTo(frames);
  return true;
}

#include "host/Lv2Plugin.h"

#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>

#include <algorithm>
#include <cmath>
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
      Node name(lilv_port_get_name(plugin, port));
      controls.push_back({p, lilv_node_as_string(lilv_port_get_symbol(plugin, port)),
                          name ? lilv_node_as_string(name.get()) : "", minimum[p], maximum[p],
                          std::isnan(defaults[p]) ? minimum[p] : defaults[p]});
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
  instance = lilv_plugin_instantiate(plugin, sampleRate, nullptr);
  if (!instance)
  {
    error = "the plug-in refused to instantiate";
    return false;
  }
  lilv_instance_activate(instance);
  return true;
}

Lv2Plugin::~Lv2Plugin()
{
  if (instance)
  {
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
  }
  if (world) lilv_world_free(world);
}

std::string Lv2Plugin::Uri() const
{
  return lilv_node_as_uri(lilv_plugin_get_uri(plugin));
}

std::string Lv2Plugin::Name() const
{
  Node name(lilv_plugin_get_name(plugin));
  return name ? lilv_node_as_string(name.get()) : "";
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
  std::sort(uris.begin(), uris.end());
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
  lilv_instance_deactivate(instance);
  lilv_instance_activate(instance);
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

#include "tests/lv2/Lv2UiSession.h"

#include <dlfcn.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <thread>

namespace
{

constexpr const char* kPluginUri = "https://tarvossa.audio/plugins/orvel-eq";

} // namespace

Lv2UiSession::Lv2UiSession(const X11Host& x11Host) : host(x11Host)
{
  if (!FindBinary()) return;
  library = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library)
  {
    error = dlerror();
    return;
  }
  const auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
  descriptor = entry ? entry(0) : nullptr;
  if (!descriptor) error = "no lv2ui_descriptor(0) in " + binary;
}

// As a host finds it: the UI the plug-in's data names, and its binary.
bool Lv2UiSession::FindBinary()
{
  LilvWorld* world = lilv_world_new();
  LilvNode* bundle = lilv_new_file_uri(world, nullptr, ORVEL_LV2_BUNDLE "/");
  lilv_world_load_bundle(world, bundle);
  LilvNode* uri = lilv_new_uri(world, kPluginUri);
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
  LilvUIs* uis = plugin ? lilv_plugin_get_uis(plugin) : nullptr;
  if (uis && lilv_uis_size(uis) == 1)
  {
    const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
    char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
    binary = path;
    lilv_free(path);
  }
  lilv_uis_free(uis);
  lilv_node_free(uri);
  lilv_node_free(bundle);
  lilv_world_free(world);
  if (binary.empty()) error = "the bundle names no one UI";
  return !binary.empty();
}

Lv2UiSession::~Lv2UiSession()
{
  Cleanup();
  if (library) dlclose(library);
}

Window Lv2UiSession::Instantiate(float scaleFactor)
{
  if (!descriptor || handle) return 0;
  touch = {this, TouchFunction};
  resize = {this, ResizeFunction};
  map = {this, MapFunction};
  scale = scaleFactor;
  const LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0,
                                         MapFunction(this, LV2_UI__scaleFactor), sizeof scale,
                                         MapFunction(this, LV2_ATOM__Float), &scale},
                                        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  const LV2_Feature parent = {LV2_UI__parent, reinterpret_cast<void*>(host.Frame())};
  const LV2_Feature touchFeature = {LV2_UI__touch, &touch};
  const LV2_Feature resizeFeature = {LV2_UI__resize, &resize};
  const LV2_Feature idleFeature = {LV2_UI__idleInterface, nullptr};
  const LV2_Feature mapFeature = {LV2_URID__map, &map};
  const LV2_Feature optionsFeature = {LV2_OPTIONS__options,
                                      const_cast<LV2_Options_Option*>(options)};
  const LV2_Feature* features[] = {&parent,     &touchFeature,   &resizeFeature, &idleFeature,
                                   &mapFeature, &optionsFeature, nullptr};
  if (scaleFactor <= 0.0f) features[4] = nullptr;
  LV2UI_Widget widgetHandle = nullptr;
  handle = descriptor->instantiate(descriptor, kPluginUri, ORVEL_LV2_BUNDLE "/", WriteFunction,
                                   this, &widgetHandle, features);
  if (!handle) return 0;
  idle =
      static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
  widget = static_cast<Window>(reinterpret_cast<uintptr_t>(widgetHandle));
  return widget;
}

void Lv2UiSession::Cleanup()
{
  if (!handle) return;
  descriptor->cleanup(handle);
  handle = nullptr;
  widget = 0;
}

void Lv2UiSession::IdleFor(int ms)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (handle && idle) idle->idle(handle);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
}

void Lv2UiSession::PortEvent(uint32_t port, float value)
{
  if (handle) descriptor->port_event(handle, port, sizeof value, 0, &value);
}

void Lv2UiSession::Press(unsigned button, int x, int y) const
{
  MoveTo(x, y);
  host.Button(button, true);
}

void Lv2UiSession::WriteFunction(LV2UI_Controller controller, uint32_t port, uint32_t size,
                                 uint32_t protocol, const void* buffer)
{
  auto* session = static_cast<Lv2UiSession*>(controller);
  float value = 0.0f;
  // Anything but a plain float is recorded as a NaN, which no check accepts.
  if (protocol == 0 && size == sizeof value)
    std::memcpy(&value, buffer, sizeof value);
  else
    value = std::numeric_limits<float>::quiet_NaN();
  session->calls.push_back({Call::Write, port, value});
}

int Lv2UiSession::ResizeFunction(LV2UI_Feature_Handle feature, int width, int height)
{
  static_cast<Lv2UiSession*>(feature)->resizes.emplace_back(width, height);
  return 0;
}

LV2_URID Lv2UiSession::MapFunction(LV2_URID_Map_Handle feature, const char* uri)
{
  std::vector<std::string>& uris = static_cast<Lv2UiSession*>(feature)->mapped;
  for (size_t i = 0; i < uris.size(); ++i)
    if (uris[i] == uri) return LV2_URID(i + 1);
  uris.push_back(uri);
  return LV2_URID(uris.size());
}

void Lv2UiSession::TouchFunction(LV2UI_Feature_Handle feature, uint32_t port, bool grabbed)
{
  auto* session = static_cast<Lv2UiSession*>(feature);
  session->calls.push_back({grabbed ? Call::TouchBegin : Call::TouchEnd, port, 0.0f});
}

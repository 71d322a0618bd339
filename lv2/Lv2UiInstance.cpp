#include "lv2/Lv2UiInstance.h"

#include "core/ContentScale.h"
#include "lv2/Lv2Ports.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace
{

const void* Feature(const LV2_Feature* const* features, const char* uri)
{
  for (const LV2_Feature* const* f = features; f && *f; ++f)
    if (std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
  return nullptr;
}

// The host's ui:scaleFactor, a float among the options; 0 without it.
float ScaleFactorOption(const LV2_Feature* const* features)
{
  const auto* options =
      static_cast<const LV2_Options_Option*>(Feature(features, LV2_OPTIONS__options));
  const auto* map = static_cast<const LV2_URID_Map*>(Feature(features, LV2_URID__map));
  if (!options || !map || !map->map) return 0.0f;
  const LV2_URID key = map->map(map->handle, LV2_UI__scaleFactor);
  const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
  for (const LV2_Options_Option* o = options; o->key != 0 || o->value; ++o)
  {
    if (o->key != key || o->type != floatType || o->size != sizeof(float) || !o->value) continue;
    float factor;
    std::memcpy(&factor, o->value, sizeof factor);
    return factor;
  }
  return 0.0f;
}

} // namespace

std::unique_ptr<Lv2UiInstance> Lv2UiInstance::Create(LV2UI_Write_Function write,
                                                     LV2UI_Controller controller,
                                                     const LV2_Feature* const* features,
                                                     LV2UI_Widget* widget)
{
  Lv2UiHost host;
  host.write = write;
  host.controller = controller;
  host.touch = static_cast<const LV2UI_Touch*>(Feature(features, LV2_UI__touch));
  std::unique_ptr<Lv2UiInstance> ui(new (std::nothrow) Lv2UiInstance(host));
  try
  {
    if (!ui || !ui->Open(features, widget)) return nullptr;
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
  return ui;
}

bool Lv2UiInstance::Open(const LV2_Feature* const* features, LV2UI_Widget* widget)
{
  void* parent = const_cast<void*>(Feature(features, LV2_UI__parent));
  if (!parent || !widget) return false;
  plug.reset(CreatePlugin(&host));
  IEditorLink* editor = plug ? plug->Editor() : nullptr;
  if (!editor || !editor->HasWindowLayer()) return false;
  const double scale = NearestContentScale(ScaleFactorOption(features));
  if (scale > 0.0) editor->SetContentScale(scale);
  void* window = editor->OpenEditorWindow(parent);
  if (!window) return false;
  *widget = window;
  const auto* resize = static_cast<const LV2UI_Resize*>(Feature(features, LV2_UI__resize));
  if (resize && resize->ui_resize)
    resize->ui_resize(resize->handle, editor->Width(), editor->Height());
  return true;
}

Lv2UiInstance::~Lv2UiInstance()
{
  if (plug && plug->Editor()) plug->Editor()->CloseEditorWindow();
}

void Lv2UiInstance::PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format,
                              const void* buffer)
{
  const int param = lv2ports::ParameterOfPort(port);
  // Control ports speak plain floats (format 0) only.
  if (param < 0 || format != 0 || bufferSize != sizeof(float) || !buffer) return;
  float value;
  std::memcpy(&value, buffer, sizeof value);
  plug->ShowPortValue(param, value);
}

void Lv2UiInstance::Idle()
{
  plug->Editor()->Idle();
}

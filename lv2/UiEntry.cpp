// The UI binary's one export, lv2ui_descriptor: the panel as an X11 UI with
// the idle interface.
#include "core/FloatMode.h"
#include "lv2/Lv2Ports.h"
#include "lv2/Lv2UiInstance.h"

#include <lv2/ui/ui.h>

#include <cstring>

namespace
{

Lv2UiInstance* InstanceOf(LV2UI_Handle handle)
{
  return static_cast<Lv2UiInstance*>(handle);
}

LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features)
{
  const FloatMode mode;
  if (!pluginUri || std::strcmp(pluginUri, lv2ports::kPluginUri) != 0) return nullptr;
  return Lv2UiInstance::Create(write, controller, features, widget).release();
}

void Cleanup(LV2UI_Handle handle)
{
  const FloatMode mode;
  delete InstanceOf(handle);
}

void PortEvent(LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format,
               const void* buffer)
{
  const FloatMode mode;
  InstanceOf(handle)->PortEvent(port, bufferSize, format, buffer);
}

int Idle(LV2UI_Handle handle)
{
  const FloatMode mode;
  InstanceOf(handle)->Idle();
  return 0;
}

const LV2UI_Idle_Interface idleInterface = {Idle};

const void* ExtensionData(const char* uri)
{
  const FloatMode mode;
  return uri && std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

const LV2UI_Descriptor descriptor = {lv2ports::kUiUri, Instantiate, Cleanup, PortEvent,
                                     ExtensionData};

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
  const FloatMode mode;
  return index == 0 ? &descriptor : nullptr;
}

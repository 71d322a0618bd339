#pragma once

#include "lv2/IPlugLV2UI.h"
#include "plug/FormatBase.h"

#include <lv2/ui/ui.h>

#include <memory>

// One LV2 UI instance: the panel in the host's X11 window, driven by the
// host's idle calls, over a plug-in object of its own that never processes.
// The host's ui:scaleFactor option sizes it; without one the screen's does.
class Lv2UiInstance
{
public:
  // None without a parent window, a display or the memory; the widget is
  // the panel's window.
  static std::unique_ptr<Lv2UiInstance> Create(LV2UI_Write_Function write,
                                               LV2UI_Controller controller,
                                               const LV2_Feature* const* features,
                                               LV2UI_Widget* widget);
  ~Lv2UiInstance();
  Lv2UiInstance(const Lv2UiInstance&) = delete;
  Lv2UiInstance& operator=(const Lv2UiInstance&) = delete;

  void PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);
  void Idle();

private:
  explicit Lv2UiInstance(const Lv2UiHost& uiHost) : host(uiHost) {}
  bool Open(const LV2_Feature* const* features, LV2UI_Widget* widget);

  // Lives as long as the plug-in that reaches the host through it.
  Lv2UiHost host;
  std::unique_ptr<FormatBase> plug;
};

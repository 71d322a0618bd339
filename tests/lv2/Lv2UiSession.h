#pragma once

// GoogleTest before Xlib, whose macros (None, Bool) would rename its types.
#include <gtest/gtest.h>

#include "tests/support/x11/X11Host.h"

#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <string>
#include <utility>
#include <vector>

// The UI side of an LV2 host, in this process: the bundle's UI binary found
// through lilv and loaded by itself (never the DSP binary), instantiated in
// the host's frame with ui:parent, ui:touch and ui:resize (and, when asked,
// a ui:scaleFactor option with urid:map), driven through the idle
// interface; what it writes and touches is recorded in order, and the sizes
// it asks for.
class Lv2UiSession
{
public:
  static constexpr int kTickMs = 40;

  struct Call
  {
    enum Kind
    {
      Write,
      TouchBegin,
      TouchEnd
    } kind;
    uint32_t port;
    float value; // the written value; 0 for a touch
  };

  explicit Lv2UiSession(const X11Host& host);
  ~Lv2UiSession();
  Lv2UiSession(const Lv2UiSession&) = delete;
  Lv2UiSession& operator=(const Lv2UiSession&) = delete;

  bool Loaded() const { return descriptor != nullptr; }
  const std::string& Error() const { return error; }
  const std::string& UiBinary() const { return binary; }

  // The UI in the host's frame; its window, or 0. A scale factor above 0
  // goes to the UI as the ui:scaleFactor option.
  Window Instantiate(float scaleFactor = 0.0f);
  void Cleanup();
  Window Widget() const { return widget; }

  // The idle interface every 2 ms for the time.
  void IdleFor(int ms);
  // The first ticks after an instantiation paint the panel, and the
  // stepped knobs settle.
  void Settle() { IdleFor(3 * kTickMs); }
  void PortEvent(uint32_t port, float value);

  const std::vector<Call>& Calls() const { return calls; }
  // Every ui:resize call's width and height.
  const std::vector<std::pair<int, int>>& Resizes() const { return resizes; }
  void ClearCalls() { calls.clear(); }

  // Real input at points of the UI's window.
  void MoveTo(int x, int y) const { host.MoveTo(widget, x, y); }
  void Press(unsigned button, int x, int y) const;
  void Release(unsigned button) const { host.Button(button, false); }

private:
  static void WriteFunction(LV2UI_Controller controller, uint32_t port, uint32_t size,
                            uint32_t protocol, const void* buffer);
  static void TouchFunction(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed);
  static int ResizeFunction(LV2UI_Feature_Handle handle, int width, int height);
  static LV2_URID MapFunction(LV2_URID_Map_Handle handle, const char* uri);
  bool FindBinary();

  const X11Host& host;
  std::string error;
  std::string binary;
  void* library = nullptr;
  const LV2UI_Descriptor* descriptor = nullptr;
  LV2UI_Handle handle = nullptr;
  const LV2UI_Idle_Interface* idle = nullptr;
  Window widget = 0;
  LV2UI_Touch touch{};
  LV2UI_Resize resize{};
  LV2_URID_Map map{};
  std::vector<std::string> mapped;
  float scale = 0.0f;
  std::vector<Call> calls;
  std::vector<std::pair<int, int>> resizes;
};

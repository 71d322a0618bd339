#pragma once

#include "lv2/IPlugLV2.h"
#include "lv2/Lv2Ports.h"

#include <lv2/ui/ui.h>

// What an LV2 UI's host hands it to change parameters: the write function
// with its controller, and the touch feature for gestures when offered.
struct Lv2UiHost
{
  LV2UI_Write_Function write = nullptr;
  LV2UI_Controller controller = nullptr;
  const LV2UI_Touch* touch = nullptr;
};

// The plug-in as the UI binary holds it: its own copy of the parameters,
// which the editor shows. It learns values only from the host's port events
// and changes them only through the host, which hands them to the DSP side.
class IPlugLV2UI : public IPlugLV2
{
public:
  using HostHandle = const Lv2UiHost*;
  static constexpr bool kHasEditor = true;

  IPlugLV2UI(HostHandle host, int paramCount, const char* channelIOStr, int presetCount,
             const char* title, const char* product, const char* vendor, int32_t version,
             int32_t uniqueCode, int32_t vendorFourCC, int latencyFrames, bool midi,
             bool stateChunks);

  // A port's value from the host: the controls show it and nothing is
  // written back.
  void ShowPortValue(int paramIndex, float plainValue);

  void BeginParameterEdit(int paramIndex) override;
  // Writes the parameter's plain value to its port, when the port does not
  // hold it already.
  void ReportParameterChange(int paramIndex, double normalizedValue) override;
  void EndParameterEdit(int paramIndex) override;

private:
  void Touch(int paramIndex, bool grabbed);

  Lv2UiHost ui;
  // The last value seen on each port, by this UI or from the host.
  float portValues[ParamCount] = {};
  bool portKnown[ParamCount] = {};
};

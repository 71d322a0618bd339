#include "lv2/IPlugLV2UI.h"

IPlugLV2UI::IPlugLV2UI(HostHandle uiHost, int paramCount, const char* channelIOStr, int presetCount,
                       const char* title, const char* product, const char* vendor, int32_t version,
                       int32_t uniqueCode, int32_t vendorFourCC, int latencyFrames, bool midi,
                       bool stateChunks)
  : IPlugLV2(nullptr, paramCount, channelIOStr, presetCount, title, product, vendor, version,
             uniqueCode, vendorFourCC, latencyFrames, midi, stateChunks),
    ui(uiHost ? *uiHost : Lv2UiHost())
{
  // The ports are the product's own.
  if (paramCount != ParamCount) MarkIncomplete();
}

void IPlugLV2UI::ShowPortValue(int paramIndex, float plainValue)
{
  if (!Parameter(paramIndex)) return;
  portValues[size_t(paramIndex)] = plainValue;
  portKnown[size_t(paramIndex)] = true;
  SetPlainValueFromHost(paramIndex, plainValue);
}

void IPlugLV2UI::BeginParameterEdit(int paramIndex)
{
  Touch(paramIndex, true);
}

void IPlugLV2UI::ReportParameterChange(int paramIndex, double)
{
  // The parameter holds the value already, rounded to its step.
  const IParameter* param = Parameter(paramIndex);
  if (!param || !ui.write) return;
  const float value = float(param->Value());
  // A stepped knob settling on the position a port event gave it, or a
  // drag within one position, tells the host nothing new.
  if (portKnown[size_t(paramIndex)] && portValues[size_t(paramIndex)] == value) return;
  portValues[size_t(paramIndex)] = value;
  portKnown[size_t(paramIndex)] = true;
  ui.write(ui.controller, lv2ports::ControlPort(paramIndex), sizeof value, 0, &value);
}

void IPlugLV2UI::EndParameterEdit(int paramIndex)
{
  Touch(paramIndex, false);
}

void IPlugLV2UI::Touch(int paramIndex, bool grabbed)
{
  if (ui.touch && ui.touch->touch && Parameter(paramIndex))
    ui.touch->touch(ui.touch->handle, lv2ports::ControlPort(paramIndex), grabbed);
}

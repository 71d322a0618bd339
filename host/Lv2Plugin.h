#pragma once

#include "host/HostedPlugin.h"
#include "host/Lv2UridMap.h"

#include <lilv/lilv.h>

#include <memory>
#include <string>
#include <vector>

// One control input port of an LV2 plug-in as its Turtle data gives it.
struct Lv2Control
{
  uint32_t port = 0;
  std::string symbol;
  std::string name;
  float minimum = 0.0f;
  float maximum = 1.0f;
  float defaultValue = 0.0f;
  // lv2:integer, lv2:enumeration or lv2:toggled: whole values only.
  bool stepped = false;
  // The unit's symbol ("dB"), or none.
  std::string unit;
  // The scale points' labels and values, for the texts of stepped values.
  std::vector<std::pair<std::string, float>> points;
};

// An LV2 plug-in loaded through lilv and driven as a host drives it: plain
// control values in port buffers, audio ports connected for each block.
//
// As a HostedPlugin it speaks normalised values: a control's place between
// its port's minimum and maximum, a stepped one's plain value rounded to a
// whole number. Its texts are the scale points' labels, or else the number
// with the unit's symbol; its programs are the bundle's presets; its state
// is an LV2 state in Turtle as lilv writes it: the control values, and what
// the plug-in's state interface keeps when it has one.
class Lv2Plugin final : public HostedPlugin
{
public:
  // A bundle folder, or a plug-in URI looked up on the LV2 path. None, with
  // the reason, when it cannot be loaded or instantiated at the rate.
  static std::unique_ptr<Lv2Plugin> Load(const std::string& bundleOrUri, double sampleRate,
                                         std::string& error);
  ~Lv2Plugin() override;
  Lv2Plugin(const Lv2Plugin&) = delete;
  Lv2Plugin& operator=(const Lv2Plugin&) = delete;

  LilvWorld* World() const { return world; }
  const LilvPlugin* Plugin() const { return plugin; }
  std::string Uri() const;

  int AudioInputCount() const { return int(audioInputs.size()); }
  int AudioOutputCount() const { return int(audioOutputs.size()); }
  int ControlCount() const { return int(controls.size()); }
  const Lv2Control& Control(int index) const { return controls[size_t(index)]; }
  // -1 for a symbol the plug-in lacks.
  int FindControl(const std::string& symbol) const;
  float ControlValue(int index) const { return values[size_t(index)]; }
  void SetControl(int index, float value) { values[size_t(index)] = value; }

  // The URIs of the plug-in's presets, in the order of their URIs with the
  // numbers in them compared by value ("#preset-2" before "#preset-10").
  std::vector<std::string> PresetUris() const;
  // Writes the preset's values into the control ports; false for a preset
  // the plug-in does not have or one naming a port it lacks.
  bool ApplyPreset(const std::string& presetUri);

  // Deactivates and activates again, as a host does after a break in the
  // stream: the plug-in starts without history.
  void Reactivate();

  // One block: one array per audio input and per output (the same array
  // for both works in place).
  void Run(float* const* inputs, float* const* outputs, uint32_t frames);

  std::string FormatName() const override { return "LV2"; }
  std::string Name() override;
  std::string Vendor() override;
  // lv2:minorVersion.lv2:microVersion, as the data gives them.
  std::string VersionText() override;

  int ParameterCount() override { return ControlCount(); }
  std::string ParameterName(int index) override { return Control(index).name; }
  std::string ParameterLabel(int index) override { return Control(index).unit; }
  double NormalizedValue(int index) override;
  void SetNormalizedValue(int index, double normalized) override;
  std::string ParameterDisplay(int index) override;
  // A scale point's label, or a number (the unit may follow) in the range.
  bool ParseParameterText(int index, const std::string& text, double* normalized) override;

  int ProgramCount() override { return int(presets.size()); }
  std::string ProgramNameAt(int index) override;
  // The preset last selected; 0 before any.
  int CurrentProgram() override { return currentPreset; }
  void SelectProgram(int index) override;

  std::vector<std::uint8_t> SaveStateBytes() override;
  // False for text that is no state, or the state of another plug-in.
  bool LoadStateBytes(const std::vector<std::uint8_t>& bytes) override;

  int InputCount() override { return AudioInputCount(); }
  int OutputCount() override { return AudioOutputCount(); }
  bool ProcessesFloats() override { return true; }
  bool ProcessesDoubles() override { return false; }
  // Another rate instantiates again; the control values stay.
  void Prepare(double rate, int maxBlock) override;
  void SetProcessing(bool on) override;
  // The ports are fixed: other channel counts are refused.
  bool Start(double rate, int maxBlock, int channels) override;
  // The block is split at each change's frame.
  bool ProcessFloat(float** inputs, float** outputs, int frames,
                    const HostedChange* changes = nullptr, int changeCount = 0) override;
  bool ProcessDouble(double**, double**, int, const HostedChange* = nullptr, int = 0) override
  {
    return false;
  }

  // This host loads no LV2 UI.
  bool OpenEditor(void*) override { return false; }
  void CloseEditor() override {}

private:
  Lv2Plugin() = default;
  bool Instantiate(double sampleRate, std::string& error);
  void ReadControl(uint32_t port, float minimum, float maximum, float defaultValue);
  std::string Text(const LilvNode* subject, const char* predicate) const;
  double PlainFromNormalized(int index, double normalized) const;
  double NormalizedFromPlain(int index, double plain) const;
  static const void* PortValue(const char* symbol, void* self, uint32_t* size, uint32_t* type);
  static void SetPortValue(const char* symbol, void* self, const void* value, uint32_t size,
                           uint32_t type);

  Lv2UridMap urids;
  LilvWorld* world = nullptr;
  const LilvPlugin* plugin = nullptr;
  LilvInstance* instance = nullptr;
  double instanceRate = 0.0;
  bool active = false;
  std::vector<std::string> presets;
  int currentPreset = 0;
  std::vector<uint32_t> audioInputs;
  std::vector<uint32_t> audioOutputs;
  std::vector<Lv2Control> controls;
  std::vector<float> values;
  // Control outputs the plug-in reports into; nothing reads them.
  std::vector<uint32_t> outputControlPorts;
  std::vector<float> outputControls;
};

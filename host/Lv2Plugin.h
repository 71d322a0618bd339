#pragma once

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
};

// An LV2 plug-in loaded through lilv and driven as a host drives it: plain
// control values in port buffers, audio ports connected for each block.
class Lv2Plugin
{
public:
  // A bundle folder, or a plug-in URI looked up on the LV2 path. None, with
  // the reason, when it cannot be loaded or instantiated at the rate.
  static std::unique_ptr<Lv2Plugin> Load(const std::string& bundleOrUri, double sampleRate,
                                         std::string& error);
  ~Lv2Plugin();
  Lv2Plugin(const Lv2Plugin&) = delete;
  Lv2Plugin& operator=(const Lv2Plugin&) = delete;

  LilvWorld* World() const { return world; }
  const LilvPlugin* Plugin() const { return plugin; }
  std::string Uri() const;
  std::string Name() const;

  int AudioInputCount() const { return int(audioInputs.size()); }
  int AudioOutputCount() const { return int(audioOutputs.size()); }
  int ControlCount() const { return int(controls.size()); }
  const Lv2Control& Control(int index) const { return controls[size_t(index)]; }
  // -1 for a symbol the plug-in lacks.
  int FindControl(const std::string& symbol) const;
  float ControlValue(int index) const { return values[size_t(index)]; }
  void SetControl(int index, float value) { values[size_t(index)] = value; }

  // The URIs of the plug-in's presets, in the order of their URIs.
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

private:
  Lv2Plugin() = default;
  bool Instantiate(double sampleRate, std::string& error);

  LilvWorld* world = nullptr;
  const LilvPlugin* plugin = nullptr;
  LilvInstance* instance = nullptr;
  std::vector<uint32_t> audioInputs;
  std::vector<uint32_t> audioOutputs;
  std::vector<Lv2Control> controls;
  std::vector<float> values;
  // Control outputs the plug-in reports into; nothing reads them.
  std::vector<uint32_t> outputControlPorts;
  std::vector<float> outputControls;
};

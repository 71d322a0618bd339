// One plug-in instance as every loader of ours drives it, whatever its
// format: identity, parameters with their texts, programs, state bytes,
// processing with changes timed within a block, and the editor. Each format
// has its class (VstPlugin, Vst3Plugin, ...); LoadHostedPlugin picks the
// format from the path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A normalised value a host times within a block, from the frame at offset on.
struct HostedChange
{
  int offset;
  int paramIndex;
  double normalizedValue;
};

class HostedPlugin
{
public:
  virtual ~HostedPlugin() = default;

  // "VST 2.4", "VST3", ...
  virtual std::string FormatName() const = 0;
  virtual std::string Name() = 0;
  virtual std::string Vendor() = 0;
  virtual std::string VersionText() = 0;

  virtual int ParameterCount() = 0;
  virtual std::string ParameterName(int index) = 0;
  virtual std::string ParameterLabel(int index) = 0;
  virtual double NormalizedValue(int index) = 0;
  virtual void SetNormalizedValue(int index, double normalized) = 0;
  // The text the plug-in shows for the parameter's current value.
  virtual std::string ParameterDisplay(int index) = 0;
  // The normalised value a user's text stands for; false where the format
  // reads no texts or the plug-in took none.
  virtual bool ParseParameterText(int index, const std::string& text, double* normalized) = 0;

  virtual int ProgramCount() = 0;
  virtual std::string ProgramNameAt(int index) = 0;
  virtual int CurrentProgram() = 0;
  virtual void SelectProgram(int index) = 0;

  // The plug-in's own state, as it would be stored in a project.
  virtual std::vector<std::uint8_t> SaveStateBytes() = 0;
  virtual bool LoadStateBytes(const std::vector<std::uint8_t>& bytes) = 0;

  virtual int InputCount() = 0;
  virtual int OutputCount() = 0;
  // Whether the plug-in processes 32-bit and 64-bit samples.
  virtual bool ProcessesFloats() = 0;
  virtual bool ProcessesDoubles() = 0;

  // Sample rate and largest block, processing still off.
  virtual void Prepare(double rate, int maxBlock) = 0;
  virtual void SetProcessing(bool on) = 0;
  // Prepare, the channel count (1 or 2, in and out), then processing on.
  // False when the plug-in refused something.
  virtual bool Start(double rate, int maxBlock, int channels) = 0;
  // Changes stand in time order; none is fine.
  virtual bool ProcessFloat(float** inputs, float** outputs, int frames,
                            const HostedChange* changes = nullptr, int changeCount = 0) = 0;
  virtual bool ProcessDouble(double** inputs, double** outputs, int frames,
                             const HostedChange* changes = nullptr, int changeCount = 0) = 0;

  // The editor as a child of the host's window; false when there is none.
  virtual bool OpenEditor(void* parentWindow) = 0;
  virtual void CloseEditor() = 0;
};

// A folder or file ending in .vst3 is a VST3 bundle, a .clap file a CLAP
// module, a folder ending in .lv2 or a plug-in URI an LV2 plug-in (Linux
// only); anything else (.so, .dll) a VST 2.4 module. None, with the reason in
// error, when nothing could be loaded.
std::unique_ptr<HostedPlugin> LoadHostedPlugin(const std::string& path, std::string& error);

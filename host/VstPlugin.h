// One effect instance of a VST 2.4 module, driven only through its effect
// record, the way a host drives it. Owns the instance: destruction switches
// processing off and closes the effect.
#pragma once

#include "host/HostContext.h"
#include "host/HostedPlugin.h"
#include "vst/VstInterface.h"
#include "host/VstModule.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class ChunkKind
{
  Bank,
  Program
};

class VstPlugin final : public HostedPlugin
{
public:
  // Calls the module's entry with the host callback and checks the record
  // it returns. None, with the reason in error, when there is no usable
  // effect. The effect is not opened yet.
  static std::unique_ptr<VstPlugin> Create(std::shared_ptr<const VstModule> module,
                                           std::string& error);
  // Loads the module and creates one effect from it.
  static std::unique_ptr<VstPlugin> Load(const std::string& path, std::string& error);

  ~VstPlugin() override;
  VstPlugin(const VstPlugin&) = delete;
  VstPlugin& operator=(const VstPlugin&) = delete;

  AEffect& Effect() { return *effect; }
  const AEffect& Effect() const { return *effect; }
  HostContext& Host() { return host; }
  const VstModule& Module() const { return *module; }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);

  // Life cycle, in the order a host uses it.
  void Open();
  void SetSampleRate(double rate);
  void SetBlockSize(int frames);
  void SetMainsOn(bool on);
  // Open, sample rate and block size: ready for SetMainsOn(true).
  void Prepare(double rate, int blockSize) override;
  bool MainsOn() const { return mainsOn; }

  // Each false when the effect has no such entry.
  bool Process(float** inputs, float** outputs, int frames);
  bool ProcessReplacing(float** inputs, float** outputs, int frames);
  bool ProcessDoubleReplacing(double** inputs, double** outputs, int frames);

  // The effect record's fields.
  int NumParams() const { return effect->numParams; }
  int NumPrograms() const { return effect->numPrograms; }
  int NumInputs() const { return effect->numInputs; }
  int NumOutputs() const { return effect->numOutputs; }
  VstInt32 Flags() const { return effect->flags; }
  bool HasFlag(VstInt32 flag) const { return (effect->flags & flag) != 0; }
  VstInt32 UniqueId() const { return effect->uniqueID; }
  VstInt32 Version() const { return effect->version; }

  float GetParameter(int index);
  void SetParameter(int index, float normalised);
  std::string ParameterName(int index) override;
  std::string ParameterLabel(int index) override;
  std::string ParameterDisplay(int index) override;

  int Program();
  void SetProgram(int index);
  std::string ProgramName();
  void SetProgramName(const std::string& name);
  // The name of any preset without selecting it; empty when the plug-in
  // reports none.
  std::string ProgramNameIndexed(int index);

  // The chunk's bytes, empty when the plug-in gives none.
  std::vector<std::uint8_t> GetChunk(ChunkKind kind);
  // The plug-in's answer: 1 when it took the chunk.
  VstIntPtr SetChunk(ChunkKind kind, const std::vector<std::uint8_t>& bytes);

  std::string EffectName();
  std::string VendorString();
  std::string ProductString();
  VstIntPtr VendorVersion();
  VstIntPtr VstVersion();
  VstIntPtr PlugCategory();
  VstIntPtr CanDo(const std::string& capability);

  // HostedPlugin. Normalised values travel as the floats of VST 2.4; the
  // format reads no texts. Timed changes split the block at their offsets,
  // with setParameter between the pieces. A plug-in that cannot replace
  // runs on its adding entry over silence; every block moves the
  // transport on.
  std::string FormatName() const override { return "VST 2.4"; }
  std::string Name() override { return EffectName(); }
  std::string Vendor() override { return VendorString(); }
  std::string VersionText() override;
  int ParameterCount() override { return NumParams(); }
  double NormalizedValue(int index) override { return GetParameter(index); }
  void SetNormalizedValue(int index, double normalized) override
  {
    SetParameter(index, static_cast<float>(normalized));
  }
  bool ParseParameterText(int, const std::string&, double*) override { return false; }
  int ProgramCount() override { return NumPrograms(); }
  // A plug-in that names only its current program names it so.
  std::string ProgramNameAt(int index) override;
  int CurrentProgram() override { return Program(); }
  void SelectProgram(int index) override { SetProgram(index); }
  std::vector<std::uint8_t> SaveStateBytes() override { return GetChunk(ChunkKind::Program); }
  bool LoadStateBytes(const std::vector<std::uint8_t>& bytes) override
  {
    return SetChunk(ChunkKind::Program, bytes) == 1;
  }
  int InputCount() override { return NumInputs(); }
  int OutputCount() override { return NumOutputs(); }
  bool ProcessesFloats() override { return effect->processReplacing || effect->process; }
  bool ProcessesDoubles() override;
  void SetProcessing(bool on) override { SetMainsOn(on); }
  bool Start(double rate, int maxBlock, int channels) override;
  bool ProcessFloat(float** inputs, float** outputs, int frames,
                    const HostedChange* changes = nullptr, int changeCount = 0) override;
  bool ProcessDouble(double** inputs, double** outputs, int frames,
                     const HostedChange* changes = nullptr, int changeCount = 0) override;
  bool OpenEditor(void* parentWindow) override
  {
    return Dispatch(effEditOpen, 0, 0, parentWindow) == 1;
  }
  void CloseEditor() override { Dispatch(effEditClose); }

private:
  template <class Sample, class Run>
  bool ProcessSplit(Sample** inputs, Sample** outputs, int frames, const HostedChange* changes,
                    int changeCount, Run run);
  explicit VstPlugin(std::shared_ptr<const VstModule> loaded) : module(std::move(loaded)) {}
  std::string TextOf(VstInt32 opcode, VstInt32 index = 0);

  std::shared_ptr<const VstModule> module;
  HostContext host;
  AEffect* effect = nullptr;
  bool mainsOn = false;
  // The channel count Start announced; before it, the record's.
  int startedChannels = 0;
};

// One instance of a VST3 plug-in, driven as a host drives it: the
// processor and its edit controller made separately by the factory and
// connected only through the host's proxies, the controller's edits handed
// on to the processor's next block, state read from the processor and given
// to both. Owns both objects: destruction takes them down in the host's
// order.
#pragma once

#include "host/HostedPlugin.h"
#include "host/Vst3ComponentHandler.h"
#include "host/Vst3ConnectionProxy.h"
#include "host/Vst3HostApplication.h"
#include "host/Vst3Module.h"
#include "host/Vst3ParameterChanges.h"
#include "host/Vst3PlugFrame.h"
#include "vst3/Vst3Interface.h"

#include <memory>
#include <string>
#include <vector>

class Vst3Plugin final : public HostedPlugin
{
public:
  // The module's first audio effect class. None, with the reason in error,
  // when the objects cannot be made, initialized or connected.
  static std::unique_ptr<Vst3Plugin> Create(std::shared_ptr<Vst3Module> module, std::string& error);
  static std::unique_ptr<Vst3Plugin> Load(const std::string& bundlePath, std::string& error);

  ~Vst3Plugin() override;
  Vst3Plugin(const Vst3Plugin&) = delete;
  Vst3Plugin& operator=(const Vst3Plugin&) = delete;

  std::string FormatName() const override { return "VST3"; }
  std::string Name() override;
  std::string Vendor() override;
  std::string VersionText() override;

  // The parameters without the program parameter, in the controller's order.
  int ParameterCount() override { return static_cast<int>(parameterIds.size()); }
  std::string ParameterName(int index) override;
  std::string ParameterLabel(int index) override;
  double NormalizedValue(int index) override;
  // To the controller, and to the processor with its next block.
  void SetNormalizedValue(int index, double normalized) override;
  std::string ParameterDisplay(int index) override;
  bool ParseParameterText(int index, const std::string& text, double* normalized) override;
  // The controller's text for any value.
  std::string ParameterTextFor(int index, double normalized);

  int ProgramCount() override;
  std::string ProgramNameAt(int index) override;
  int CurrentProgram() override;
  void SelectProgram(int index) override;

  std::vector<std::uint8_t> SaveStateBytes() override;
  // The processor takes the bytes, then the controller the same ones.
  bool LoadStateBytes(const std::vector<std::uint8_t>& bytes) override;

  // The channels of the main buses: stereo until Start says otherwise.
  int InputCount() override { return channels; }
  int OutputCount() override { return channels; }
  bool ProcessesFloats() override { return true; }
  bool ProcessesDoubles() override;
  // Kept for the set-up that processing on makes.
  void Prepare(double rate, int maxBlock) override;
  // On: set up for the last sample size (32 bits at first) and active; off:
  // inactive. A block of the other sample size sets up again.
  void SetProcessing(bool on) override;
  bool Start(double rate, int maxBlock, int channels) override;
  bool ProcessFloat(float** inputs, float** outputs, int frames,
                    const HostedChange* changes = nullptr, int changeCount = 0) override;
  bool ProcessDouble(double** inputs, double** outputs, int frames,
                     const HostedChange* changes = nullptr, int changeCount = 0) override;

  // The frame a view gets answers this run loop (Linux hosts give one).
  void SetRunLoop(vst3::IRunLoop* loop) { runLoop = loop; }
  bool OpenEditor(void* parentWindow) override;
  void CloseEditor() override;

  vst3::IComponent* Component() const { return component; }
  vst3::IAudioProcessor* Processor() const { return processor; }
  vst3::IEditController* Controller() const { return controller; }
  vst3::IPlugView* View() const { return view; }
  // While the editor is open.
  const Vst3PlugFrame* Frame() const { return frame.get(); }
  Vst3ComponentHandler& Handler() { return handler; }
  vst3::ParamID ParameterId(int index) const { return parameterIds[index]; }
  const vst3::PClassInfo2& ClassInfo() const { return classInfo; }
  // The result of the last process call.
  vst3::tresult LastProcessResult() const { return lastResult; }

private:
  explicit Vst3Plugin(std::shared_ptr<Vst3Module> loaded) : module(std::move(loaded)) {}
  bool MakeObjects(std::string& error);
  bool Connect(std::string& error);
  void ReadParameterIds();
  bool SyncControllerToProcessor();
  vst3::ParameterInfo InfoOf(int index);
  bool SetUpProcessing(vst3::int32 sampleSize);
  void Deactivate();
  void GatherChanges(const HostedChange* timed, int count, int frames);
  // Hands the values set since the last block to the processor in a block
  // of no frames, as a host does before it reads the processor's state.
  void FlushChanges();
  template <class Sample>
  bool Process(Sample** inputs, Sample** outputs, int frames, const HostedChange* changes,
               int changeCount, vst3::int32 sampleSize);
  void TakeDown();

  std::shared_ptr<Vst3Module> module;
  vst3::PClassInfo2 classInfo{};
  Vst3HostApplication hostApplication;
  Vst3ComponentHandler handler;
  Vst3ParameterChanges blockChanges;
  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;
  vst3::IUnitInfo* unitInfo = nullptr;
  vst3::IConnectionPoint* componentPoint = nullptr;
  vst3::IConnectionPoint* controllerPoint = nullptr;
  std::unique_ptr<Vst3ConnectionProxy> toController;
  std::unique_ptr<Vst3ConnectionProxy> toComponent;
  bool connected = false;
  std::vector<vst3::ParamID> parameterIds;
  vst3::ParamID programParameterId = vst3::kNoParamId;
  int programCount = 0;
  std::vector<std::pair<vst3::ParamID, double>> hostChanges;
  double sampleRate = 44100.0;
  int maxBlock = 1024;
  int channels = 2;
  vst3::int32 setUpSampleSize = -1;
  bool active = false;
  vst3::tresult lastResult = vst3::kResultOk;
  vst3::IRunLoop* runLoop = nullptr;
  std::unique_ptr<Vst3PlugFrame> frame;
  vst3::IPlugView* view = nullptr;
};

#pragma once

#include "clapfmt/ClapInterface.h"
#include "host/ClapEvents.h"
#include "host/HostedPlugin.h"
#include "host/SharedLibrary.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A CLAP module loaded through clap_entry and its first plug-in, driven as
// a host drives it. The host side offers thread-check, params, timer-support
// and posix-fd-support; it notes every call the plug-in makes into it with
// the thread it came on, and keeps a fault for each one made on a thread the
// interface does not allow (or before the plug-in's init).
//
// The thread that loads is the main thread. The audio-thread role is held by
// whichever thread is inside ProcessWithEvents, StartProcessing,
// StopProcessing, Reset, or Flush while active.
//
// As a HostedPlugin it speaks normalised values: a parameter's place between
// the minimum and maximum its info gives, a stepped one's plain value rounded
// to its whole step. Its state is the state extension's bytes; it has no
// programs.
class ClapPlugin final : public HostedPlugin
{
public:
  static std::unique_ptr<ClapPlugin> Load(const std::string& path, std::string& error);
  ~ClapPlugin() override;
  ClapPlugin(const ClapPlugin&) = delete;
  ClapPlugin& operator=(const ClapPlugin&) = delete;

  const clap_plugin_entry_t& Entry() const { return *entry; }
  const clap_plugin_factory_t& Factory() const { return *factory; }
  const clap_plugin_t& Plugin() const { return *plugin; }
  const clap_host_t* Host() const { return &host; }
  // The plug-in's table for an extension id, or none.
  template <class Extension>
  const Extension* ExtensionTable(const char* id) const
  {
    return static_cast<const Extension*>(plugin->get_extension(plugin, id));
  }
  const clap_plugin_params_t* Params() const { return params; }
  const clap_plugin_state_t* State() const { return state; }
  const clap_plugin_gui_t* Gui() const { return gui; }
  const clap_plugin_audio_ports_t* AudioPorts() const { return ports; }

  bool Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  void Deactivate();
  bool StartProcessing();
  void StopProcessing();
  void Reset();
  bool IsActive() const { return active; }

  // One block on the main ports; events may be none.
  clap_process_status ProcessWithEvents(float** inputs, float** outputs, uint32_t frames,
                                        const ClapInputEvents* in = nullptr,
                                        ClapOutputEvents* out = nullptr);
  clap_process_status ProcessWithEvents(double** inputs, double** outputs, uint32_t frames,
                                        const ClapInputEvents* in = nullptr,
                                        ClapOutputEvents* out = nullptr);
  void Flush(const ClapInputEvents& in, ClapOutputEvents& out);

  // Parameters by id.
  double Value(clap_id id) const;
  std::string ValueText(clap_id id, double value) const;

  // State through streams that move at most piece bytes a call.
  bool SaveState(std::vector<uint8_t>& bytes, size_t piece = SIZE_MAX) const;
  bool LoadState(const std::vector<uint8_t>& bytes, size_t piece = SIZE_MAX) const;

  // The host's run loop on the main thread: every registered timer fires
  // once; registered descriptors that are readable within waitMs are handed
  // to the plug-in.
  void RunTimers();
  void PollDescriptors(int waitMs);
  size_t TimerCount() const { return timers.size(); }
  size_t DescriptorCount() const { return descriptors.size(); }

  int FlushRequests() const { return flushRequests.load(); }
  int ValueRescans() const { return valueRescans.load(); }
  std::vector<std::string> ThreadFaults() const;

  std::string FormatName() const override { return "CLAP"; }
  std::string Name() override;
  std::string Vendor() override;
  std::string VersionText() override;

  int ParameterCount() override { return static_cast<int>(infos.size()); }
  std::string ParameterName(int index) override;
  // None: the value texts carry their unit.
  std::string ParameterLabel(int) override { return ""; }
  double NormalizedValue(int index) override;
  // Flushed to the plug-in at once.
  void SetNormalizedValue(int index, double normalized) override;
  std::string ParameterDisplay(int index) override;
  bool ParseParameterText(int index, const std::string& text, double* normalized) override;

  int ProgramCount() override { return 0; }
  std::string ProgramNameAt(int) override { return ""; }
  int CurrentProgram() override { return 0; }
  void SelectProgram(int) override {}

  std::vector<std::uint8_t> SaveStateBytes() override;
  bool LoadStateBytes(const std::vector<std::uint8_t>& bytes) override;

  // The channels of the main ports, as the plug-in gave them at load.
  int InputCount() override { return inputChannels; }
  int OutputCount() override { return outputChannels; }
  bool ProcessesFloats() override { return true; }
  bool ProcessesDoubles() override { return doubles; }
  // Kept for the activation that processing on makes.
  void Prepare(double rate, int maxBlock) override;
  // On: active and processing; off: stopped and inactive.
  void SetProcessing(bool on) override;
  // The ports' channel counts are fixed: other channels are refused.
  bool Start(double rate, int maxBlock, int channels) override;
  bool ProcessFloat(float** inputs, float** outputs, int frames,
                    const HostedChange* changes = nullptr, int changeCount = 0) override;
  bool ProcessDouble(double** inputs, double** outputs, int frames,
                     const HostedChange* changes = nullptr, int changeCount = 0) override;

  bool OpenEditor(void* parentWindow) override;
  void CloseEditor() override;

private:
  struct Timer
  {
    clap_id id;
    uint32_t periodMs;
  };
  class AudioRole;

  ClapPlugin() = default;
  bool Open(const std::string& path, std::string& error);
  void ReadParameterInfos();
  void ReadMainPorts();
  double PlainFromNormalized(int index, double normalized) const;
  double NormalizedFromPlain(int index, double plain) const;
  template <class Sample>
  bool ProcessHosted(Sample** inputs, Sample** outputs, int frames, const HostedChange* changes,
                     int changeCount);
  template <class Sample>
  clap_process_status RunProcess(Sample** inputs, Sample** outputs, uint32_t frames,
                                 const ClapInputEvents* in, ClapOutputEvents* out);
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread; }
  bool OnAudioThread() const;
  void Fault(const char* call, const char* rule);
  void ExpectMain(const char* call);

  static ClapPlugin& From(const clap_host_t* host);
  static const void* HostExtension(const clap_host_t* host, const char* id);
  static void RequestRestart(const clap_host_t* host);
  static void RequestProcess(const clap_host_t* host);
  static void RequestCallback(const clap_host_t* host);
  static bool IsMainThread(const clap_host_t* host);
  static bool IsAudioThread(const clap_host_t* host);
  static void Rescan(const clap_host_t* host, uint32_t flags);
  static void Clear(const clap_host_t* host, clap_id id, uint32_t flags);
  static void RequestFlush(const clap_host_t* host);
  static bool RegisterTimer(const clap_host_t* host, uint32_t periodMs, clap_id* id);
  static bool UnregisterTimer(const clap_host_t* host, clap_id id);
  static bool RegisterFd(const clap_host_t* host, int fd, uint32_t flags);
  static bool ModifyFd(const clap_host_t* host, int fd, uint32_t flags);
  static bool UnregisterFd(const clap_host_t* host, int fd);

  SharedLibrary library;
  const clap_plugin_entry_t* entry = nullptr;
  const clap_plugin_factory_t* factory = nullptr;
  const clap_plugin_t* plugin = nullptr;
  const clap_plugin_descriptor_t* descriptor = nullptr;
  const clap_plugin_params_t* params = nullptr;
  const clap_plugin_state_t* state = nullptr;
  const clap_plugin_gui_t* gui = nullptr;
  const clap_plugin_audio_ports_t* ports = nullptr;
  const clap_plugin_timer_support_t* timerCallback = nullptr;
  const clap_plugin_posix_fd_support_t* fdCallback = nullptr;
  clap_host_t host{};
  std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<std::thread::id> audioThread{};
  std::atomic<bool> initStarted{false};
  bool entryInitialised = false;
  bool active = false;
  bool processing = false;
  bool editorOpen = false;
  double preparedRate = 44100.0;
  int preparedBlock = 1024;
  int inputChannels = 2;
  int outputChannels = 2;
  bool doubles = false;
  std::vector<clap_param_info_t> infos;
  ClapInputEvents hostedChanges;
  std::vector<Timer> timers;
  clap_id nextTimer = 0;
  std::vector<std::pair<int, uint32_t>> descriptors;
  std::atomic<int> flushRequests{0};
  std::atomic<int> valueRescans{0};
  mutable std::mutex faultLock;
  std::vector<std::string> faults;
};

#pragma once

#include "clapfmt/ClapInterface.h"
#include "core/IPlugBase.h"
#include "core/SpscQueue.h"

#include <array>
#include <cstdint>
#include <vector>

// Binds the plug-in core to the CLAP interface: the plug-in object with its
// life cycle, processing with parameter events at their frames, and the
// parameter, port, state and GUI extensions (their C entries are in
// clap/ClapExtensions.cpp). The host's values are plain values; the core's
// are normalised through each parameter's own mapping.
class IPlugClap : public IPlugBase
{
public:
  using HostHandle = const clap_host_t*;

  IPlugClap(HostHandle host, int paramCount, const char* channelIOStr, int presetCount,
            const char* effectName, const char* productName, const char* vendorName,
            int32_t vendorVersion, int32_t uniqueID, int32_t vendorCode, int latency,
            bool handlesMidi, bool storesStateChunks);
  ~IPlugClap() override;

  // The object the host holds, describing itself with the factory's descriptor.
  const clap_plugin_t* ClapObject(const clap_plugin_descriptor_t* descriptor);
  // The plug-in behind a host's object; none for an object without one.
  static IPlugClap* FromClap(const clap_plugin_t* plugin);

  // Life cycle, in the host's order.
  bool Init();
  bool Activate(double rate, uint32_t maxFrames);
  void Deactivate();
  void Reset();
  clap_process_status Process(const clap_process_t& process);

  // Parameters by id (the parameter's index).
  bool ParamInfo(uint32_t index, clap_param_info_t& info);
  bool ParamValue(clap_id id, double& value);
  bool ParamValueText(clap_id id, double value, char* text, uint32_t capacity);
  bool ParamTextValue(clap_id id, const char* text, double& value);
  void Flush(const clap_input_events_t* in, const clap_output_events_t* out);

  // State: the same chunk as every other format's.
  bool SaveStateTo(const clap_ostream_t& stream);
  bool LoadStateFrom(const clap_istream_t& stream);

  // The embedded editor.
  static const char* WindowApi();
  bool GuiCreate(const char* api, bool floating);
  void GuiDestroy();
  bool GuiSetParent(const clap_window_t& window);
  // The host's scale in physical pixels: the nearest the panel draws at
  // is taken, and the size follows it.
  bool GuiSetScale(double scale);
  bool GuiHasEditor() const;
  void OnTimer(clap_id timer);
  void OnFd(int fd);

  void BeginParameterEdit(int paramIndex) override;
  void ReportParameterChange(int paramIndex, double normalizedValue) override;
  void EndParameterEdit(int paramIndex) override;
  int TransportPosition() override { return 0; }
  double TransportTempo() override { return 0.0; }
  void TransportTimeSignature(int* numerator, int* denominator) override;
  void OnEditorResized(int, int) override {}
  void PrepareForHost() override {}
  bool SendMidiMessage(const IMidiMessage&) override { return false; }
  bool SendMidiMessages(const IMidiMessage*, int) override { return false; }

  // Changes gathered per pass of a block; more events in one block are
  // taken in further passes, each at its own frame.
  static constexpr int kChangeCapacity = 256;
  // Gesture events between the editor and the next process or flush.
  static constexpr size_t kGestureCapacity = 1024;

private:
  struct Gesture
  {
    uint16_t type;
    clap_id paramId;
    double plainValue;
  };

  template <class Sample>
  void ProcessWithChanges(Sample** inputs, Sample** outputs, int frames,
                          const clap_input_events_t* events);
  template <class Sample>
  void ProcessSegment(Sample** inputs, Sample** outputs, int start, int frames, int changeCount);
  bool ReadChange(const clap_input_events_t& events, uint32_t index, TimedChange& change) const;
  double NormalizedFromPlain(int paramIndex, double plain) const;
  void SendGestures(const clap_output_events_t* out);
  void QueueGesture(uint16_t type, int paramIndex);
  void ApplyInputEvents(const clap_input_events_t* in);
  void NotifyAllParameters();
  void StartEditorTimers();
  void StopEditorTimers();
  template <class Extension>
  const Extension* HostExtension(const char* id) const;

  const clap_host_t* clapHost;
  clap_plugin_t object{};
  const clap_host_params_t* hostParams = nullptr;
  const clap_host_timer_support_t* hostTimer = nullptr;
  const clap_host_posix_fd_support_t* hostFd = nullptr;
  std::vector<double> defaults;
  std::array<TimedChange, kChangeCapacity> changes{};
  SpscQueue<Gesture, kGestureCapacity> gestures;
  bool active = false;
  bool guiCreated = false;
  bool windowOpen = false;
  clap_id timerId = CLAP_INVALID_ID;
  int watchedFd = -1;
};

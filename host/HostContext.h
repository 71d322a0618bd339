// The host side of one effect instance: what the host answers to the
// plug-in's calls, and a log of those calls for tests to inspect.
#pragma once

#include "vst/VstInterface.h"

#include <mutex>
#include <string>
#include <vector>

// One call the plug-in made into the host, with the arguments that carry
// data (the ptr argument is read by Answer, not kept).
struct HostCall
{
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
};

class HostContext
{
public:
  static constexpr const char* kProductString = "orvel-host";
  static constexpr const char* kVendorString = "Tarvossa Audio";
  static constexpr VstIntPtr kVendorVersion = 20000;

  HostContext();

  // Serves one host callback: records it and answers as a VST 2.4 host.
  VstIntPtr Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

  // What the host reports. A product string of "" makes the host write nothing.
  void SetProductString(const std::string& name);
  void SetVendorVersion(VstIntPtr version);
  void SetSampleRate(double rate);
  void SetBlockSize(int frames);
  // The record audioMasterGetTime hands out, and whether it hands one out.
  void SetTimeInfo(const VstTimeInfo& info);
  void SetTimeInfoAvailable(bool available);
  // Moves the transport on after a processed block.
  void AdvanceTransport(int frames);

  // What the plug-in asked, in the order it asked.
  std::vector<HostCall> Calls() const;
  std::vector<HostCall> Calls(VstInt32 opcode) const;
  int Count(VstInt32 opcode) const;
  // Events received through audioMasterProcessEvents, copied whole (the
  // 32 bytes of the common record; a MIDI event is a VstMidiEvent).
  std::vector<VstEvent> ReceivedEvents() const;
  std::vector<VstMidiEvent> ReceivedMidiEvents() const;
  void ClearLog();

private:
  VstIntPtr AnswerTime(VstIntPtr requestedFlags);
  VstIntPtr AnswerEvents(const VstEvents* sent);
  static VstIntPtr AnswerCanDo(const char* capability);
  template <typename Field, typename Value>
  void Store(Field& field, const Value& value)
  {
    std::lock_guard<std::mutex> lock(mutex);
    field = value;
  }

  mutable std::mutex mutex;
  std::vector<HostCall> calls;
  std::vector<VstEvent> events;
  std::string productString = kProductString;
  VstIntPtr vendorVersion = kVendorVersion;
  double sampleRate = 44100.0;
  int blockSize = 1024;
  VstTimeInfo timeInfo;
  bool timeInfoAvailable = true;
};

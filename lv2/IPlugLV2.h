#pragma once

#include "core/IPlugBase.h"

// Binds the plug-in core to LV2's DSP side. LV2 carries plain values in
// control ports and has no editor in this binary: the UI is a binary of its
// own that reaches the parameters only through the host.
class IPlugLV2 : public IPlugBase
{
public:
  // The DSP side needs nothing of its host at construction.
  using HostHandle = const void*;
  static constexpr bool kHasEditor = false;
  // Blocks of any length are cut into pieces of this size.
  static constexpr int kBlockFrames = 1024;

  IPlugLV2(HostHandle host, int paramCount, const char* channelIOStr, int presetCount,
           const char* title, const char* product, const char* vendor, int32_t version,
           int32_t uniqueCode, int32_t vendorFourCC, int latencyFrames, bool midi,
           bool stateChunks);

  // The host's sample rate, then every parameter designed in at it: what a
  // VST 2.4 host's open and rate calls give, so that the sound is the same.
  void StartAtRate(double rate);

  // A plain value from a control port, through the parameter's own mapping
  // to the normalised value the other formats carry.
  void SetPlainValueFromHost(int paramIndex, double plainValue);

  // An editor's gestures have no host to reach on this side.
  void BeginParameterEdit(int) override {}
  void ReportParameterChange(int, double) override {}
  void EndParameterEdit(int) override {}
  // LV2 hands transport over atom ports, which this plug-in does not have.
  int TransportPosition() override { return 0; }
  double TransportTempo() override { return 0.0; }
  void TransportTimeSignature(int* numerator, int* denominator) override;
  void OnEditorResized(int, int) override {}
  void PrepareForHost() override {}
  bool SendMidiMessage(const IMidiMessage&) override { return false; }
  bool SendMidiMessages(const IMidiMessage*, int) override { return false; }
};

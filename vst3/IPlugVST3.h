#pragma once

#include "core/IPlugBase.h"
#include "vst3/Vst3EditSink.h"

// Binds the plug-in core to VST3. One plug-in object serves in one of two
// roles: the processor's does the sound, the edit controller's holds the
// parameter model, the presets, the texts and the editor, and sends the
// editor's gestures to its sink.
class IPlugVST3 : public IPlugBase
{
public:
  using HostHandle = Vst3EditSink*;

  IPlugVST3(Vst3EditSink* sink, int paramCount, const char* channelIOStr, int presetCount,
            const char* effectName, const char* productName, const char* vendorName,
            int32_t vendorVersion, int32_t uniqueID, int32_t vendorCode, int latency,
            bool handlesMidi, bool storesStateChunks);

  void BeginParameterEdit(int paramIndex) override;
  void ReportParameterChange(int paramIndex, double normalizedValue) override;
  void EndParameterEdit(int paramIndex) override;
  // The plug-in asks the host for no transport: the processor requires no
  // process context.
  int TransportPosition() override { return 0; }
  double TransportTempo() override { return 0.0; }
  void TransportTimeSignature(int* numerator, int* denominator) override;
  void OnEditorResized(int, int) override {}
  void PrepareForHost() override {}
  // No event buses: nothing goes out.
  bool SendMidiMessage(const IMidiMessage&) override { return false; }
  bool SendMidiMessages(const IMidiMessage*, int count) override { return count <= 0; }

  // A program change as the VST 2.4 build makes it: the current slot keeps
  // the edits made in it, then the slot is selected.
  void SelectProgram(int index);
  // Storage for every preset slot's values, so that selecting a slot never
  // visited before captures into it without allocating on the audio thread.
  bool ReservePresetStorage();
  // OnParameterChanged for every parameter, in index order.
  void NotifyAllParameters();
  // Stereo, or the first channel alone for mono.
  void UseChannels(int channels);

  // The state chunk, header and values, as the VST 2.4 build's effGetChunk
  // gives it.
  bool SaveStateChunk(IStateChunk& chunk);
  // Takes a whole chunk of that format and nothing else: anything shorter
  // or without the header changes nothing and gives false.
  bool LoadStateChunk(const IStateChunk& chunk);

private:
  Vst3EditSink* editSink;
};

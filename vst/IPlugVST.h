#pragma once

#include "core/IPlugBase.h"
#include "vst/VstInterface.h"

// Binds the plug-in core to the VST 2.4 calling interface: the effect record,
// its dispatcher and entries, and every call into the host.
class IPlugVST : public IPlugBase
{
public:
  // What the module's entry hands every plug-in of this format.
  using HostHandle = audioMasterCallback;

  IPlugVST(audioMasterCallback host, int paramCount, const char* channelIOStr, int presetCount,
           const char* effectName, const char* productName, const char* vendorName,
           int32_t vendorVersion, int32_t uniqueID, int32_t vendorCode, int latency,
           bool handlesMidi, bool storesStateChunks);
  ~IPlugVST() override;

  AEffect* Effect() { return &effect; }
  // The plug-in behind an effect record; none for a record without one.
  static IPlugVST* FromEffect(AEffect* effect);

  void BeginParameterEdit(int paramIndex) override;
  void ReportParameterChange(int paramIndex, double normalizedValue) override;
  void EndParameterEdit(int paramIndex) override;
  int TransportPosition() override;
  double TransportTempo() override;
  void TransportTimeSignature(int* numerator, int* denominator) override;
  HostKind IdentifyHost() override;
  void OnEditorResized(int width, int height) override;
  void PrepareForHost() override;
  void AttachEditor(IEditorLink* newEditor) override;
  void SetLatency(int frames) override;
  bool SendMidiMessage(const IMidiMessage& message) override;
  bool SendMidiMessages(const IMidiMessage* messages, int count) override;

private:
  // Sends one event to the host, in a list of its own.
  bool ForwardEvent(VstEvent* event);
  // The entries of the effect record: each finds the object and forwards.
  static VstIntPtr VSTDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                 void* ptr, float opt);
  static void VSTProcess(AEffect* effect, float** inputs, float** outputs, VstInt32 frames);
  static void VSTProcessReplacing(AEffect* effect, float** inputs, float** outputs,
                                  VstInt32 frames);
  static void VSTProcessDoubleReplacing(AEffect* effect, double** inputs, double** outputs,
                                        VstInt32 frames);
  static float VSTGetParameter(AEffect* effect, VstInt32 index);
  static void VSTSetParameter(AEffect* effect, VstInt32 index, float value);

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  VstIntPtr CallHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  void FillEffectRecord();
  void ResetSpeakerArrangements();
  void ProcessFloat(float** inputs, float** outputs, VstInt32 frames, bool adding);
  void ProcessDouble(double** inputs, double** outputs, VstInt32 frames);
  float GetParameterNormalized(VstInt32 index);
  void SetParameterNormalized(VstInt32 index, float value);
  void NotifyAllParameters();
  const VstTimeInfo* HostTime(VstIntPtr wantedFlags);

  // Dispatcher operations that need more than a line.
  void SetProgram(int index);
  VstIntPtr ParamText(VstInt32 opcode, VstInt32 index, char* text);
  VstIntPtr OpenEditor(void* parentWindow);
  VstIntPtr CloseEditor();
  // An editor is attached and can show a window: the effect record says so,
  // and the editor opcodes answer as for no editor otherwise.
  bool ShowsEditor() const;
  VstIntPtr GetChunk(bool bank, void** data);
  VstIntPtr SetChunk(bool bank, const void* data, VstIntPtr byteCount);
  VstIntPtr ProcessEvents(const VstEvents* events);
  VstIntPtr PinProperties(VstInt32 index, VstPinProperties* pin, bool input);
  void ConnectFromArrangements(const VstSpeakerArrangement* inputs,
                               const VstSpeakerArrangement* outputs);
  VstIntPtr VendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt);
  VstIntPtr CanDo(const char* capability) const;
  VstIntPtr MidiKeyNameOf(MidiKeyName* key);
  void UpdateEditorRect();

  ERect editorRect{};
  audioMasterCallback hostCallback;
  VstSpeakerArrangement inputSpeakers{};
  VstSpeakerArrangement outputSpeakers{};
  bool hostPrepared = false;
  IStateChunk programChunk;
  IStateChunk bankChunk;
  AEffect effect{};
};

#pragma once

#include "core/ChannelPair.h"
#include "core/HeapBuffer.h"
#include "core/HostKind.h"
#include "core/IEditorLink.h"
#include "core/IMidiMessage.h"
#include "core/IParameter.h"
#include "core/IPresetSlot.h"
#include "core/IStateChunk.h"
#include "core/PlugMutex.h"
#include "core/PtrArray.h"
#include "core/TimedChange.h"

#include <cstddef>
#include <cstdint>

struct InputChannel;
struct OutputChannel;

// Host-neutral core of a plug-in object: identity, parameters, presets,
// channels with their sample buffers, the lock, and the routing of parameter
// changes between host, product and editor. The host adapter derives from it
// and supplies the abstract operations.
class IPlugBase
{
public:
  static constexpr size_t kNameSize = 128;
  // Whether the format's build shows the product's editor; a format base
  // without one hides this with false, and the product builds no panel.
  static constexpr bool kHasEditor = true;

  IPlugBase(int paramCount, const char* channelIOStr, int presetCount, const char* effectName,
            const char* productName, const char* vendorName, int32_t vendorVersion,
            int32_t uniqueID, int32_t vendorCode, int latency, bool handlesMidi,
            bool storesStateChunks);
  IPlugBase(const IPlugBase&) = delete;
  IPlugBase& operator=(const IPlugBase&) = delete;

  // Virtual operations, in slot order.
  virtual ~IPlugBase();
  virtual void OnReset();
  virtual void OnParameterChanged(int paramIndex);
  virtual void ProcessBlock(double** inputs, double** outputs, int frames);
  virtual void OnEditorOpen() {}
  virtual void OnEditorClose() {}
  virtual void OnProcessingChanged(bool on);
  virtual void HandleMidiMessage(const IMidiMessage& message);
  virtual bool GetMidiNoteName(int noteNumber, char* text);
  virtual bool SaveState(IStateChunk& chunk);
  virtual int LoadState(const IStateChunk& chunk, int startPos);
  virtual void BeginParameterEdit(int paramIndex) = 0;
  virtual void ReportParameterChange(int paramIndex, double normalizedValue) = 0;
  virtual void EndParameterEdit(int paramIndex) = 0;
  virtual int TransportPosition() = 0;
  virtual double TransportTempo() = 0;
  virtual void TransportTimeSignature(int* numerator, int* denominator) = 0;
  virtual HostKind IdentifyHost();
  virtual void OnEditorResized(int width, int height) = 0;
  virtual void PrepareForHost() = 0;
  // Takes ownership; with none nothing happens.
  virtual void AttachEditor(IEditorLink* newEditor);
  virtual void SetBlockSize(int frames);
  virtual void SetLatency(int frames);
  virtual bool SendMidiMessage(const IMidiMessage& message) = 0;
  virtual bool SendMidiMessages(const IMidiMessage* messages, int count) = 0;

  // Parameters. None for an index out of range.
  IParameter* Parameter(int index) const { return params.Get(index); }
  int ParameterCount() const { return params.Size(); }

  // Identity.
  const char* EffectName() const { return effectName; }
  const char* ProductName() const { return productName; }
  const char* VendorName() const { return vendorName; }
  int32_t UniqueID() const { return uniqueID; }
  int32_t VendorCode() const { return vendorCode; }
  int32_t VendorVersion() const { return vendorVersion; }
  bool StoresStateChunks() const { return storesStateChunks; }
  bool HandlesMidi() const { return handlesMidi; }

  double SampleRate() const { return sampleRate; }
  void SetSampleRate(double rate) { sampleRate = rate; }
  int BlockSize() const { return blockSize; }
  int Latency() const { return latency; }

  PlugMutex& Mutex() { return mutex; }

  // False once some part could not be made for lack of memory: such an
  // object must not reach a host.
  bool IsComplete() const { return complete; }
  IEditorLink* Editor() const { return editor; }
  // Whether the format can ask its host for another editor size, so that the
  // panel may offer its sizes to the user.
  bool OffersEditorSizes() const { return offersEditorSizes; }

  // Host identification.
  HostKind IdentifiedHost() const { return hostKind; }
  int32_t HostVersion() const { return hostVersion; }
  void SetHost(const char* hostProductName, int32_t reportedVersion);

  // Channels.
  int ChannelPairCount() const { return channelPairs.Size(); }
  const ChannelPair* ChannelPairAt(int index) const { return channelPairs.Get(index); }
  int InputChannelCount() const { return inputChannels.Size(); }
  int OutputChannelCount() const { return outputChannels.Size(); }
  bool IsInputConnected(int index) const;
  bool IsOutputConnected(int index) const;
  // nOut -1 accepts any output count.
  bool LegalIO(int nIn, int nOut) const;
  void ConnectInputs(int first, int count, bool connected);
  void ConnectOutputs(int first, int count, bool connected);
  void RestrictToStereo();

  // Float path in steps. Blocks longer than the block size are cut to it;
  // ProcessFloatBlock takes whole host blocks without losing any.
  void BindInputs(int first, int count, float** hostInputs, int frames);
  void BindOutputs(int first, int count, float** hostOutputs);
  void RunBlockReplacing(int frames);
  void RunBlockAdding(int frames);

  // Whole host blocks of any length, under the lock, in pieces of at most
  // the block size; they allocate nothing. With no block size a replacing
  // call writes silence and an adding call leaves the outputs alone.
  void ProcessFloatBlock(float** hostInputs, float** hostOutputs, int frames, bool adding);
  void ProcessDoubleBlock(double** hostInputs, double** hostOutputs, int frames);
  // The same, split at each change's offset so that the change takes effect
  // at its sample. Changes stand in time order; an offset before an earlier
  // change's or outside the block is taken as the nearest one that is not.
  // A block of no frames still applies its changes.
  void ProcessFloatBlockWithChanges(float** hostInputs, float** hostOutputs, int frames,
                                    const TimedChange* changes, int changeCount);
  void ProcessDoubleBlockWithChanges(double** hostInputs, double** hostOutputs, int frames,
                                     const TimedChange* changes, int changeCount);

  // A normalised value from a host: limited to 0..1 (NaN as 0), shown on the
  // controls, stored and designed in. Nothing for an index out of range.
  void SetParameterFromHost(int paramIndex, double normalizedValue);
  // 0 for an index out of range.
  double NormalizedValue(int paramIndex);

  // Editor traffic. The value was worked out in the editor's own entry
  // (the host's idle call, the window's message), which set FloatMode.
  void SetParameterFromGUI(int paramIndex, double normalizedValue);
  void RefreshEditorControls();

  // Presets and state.
  bool SerializeParams(IStateChunk& chunk);
  int UnserializeParams(const IStateChunk& chunk, int startPos);
  void DefineDefaultPreset();
  void EnsurePresetExists();
  bool SelectPreset(int index);
  // name may be none; a given name is cut to the slot's field.
  void UpdateCurrentPreset(const char* name);
  // The empty text for an index out of range.
  const char* PresetName(int index) const;
  void NextUserPresetName(char* text, size_t textSize = IPresetSlot::kNameSize) const;
  int PresetCount() const { return presets.Size(); }
  IPresetSlot* Preset(int index) const { return presets.Get(index); }
  int CurrentPresetIndex() const { return currentPreset; }

protected:
  void MarkIncomplete() { complete = false; }
  void OfferEditorSizes() { offersEditorSizes = true; }

private:
  template <class T>
  void AddOwned(PtrArray<T>& list, T* item);
  void ParseChannelIO(const char* channelIO);
  void CreateChannels();
  bool ResizeAllScratch(size_t bytes);
  void PointSlotsAtScratch();
  int FramesThatFit(int frames) const;
  bool HostArraysUsable(const void* hostInputs, const void* hostOutputs) const;
  void BindFloatInputs(int first, int count, float** hostInputs, int offset, int frames);
  void BindFloatOutputs(int first, int count, float** hostOutputs, int offset);
  void BindDoubleChannels(double** hostInputs, double** hostOutputs, int offset);
  void RunBlock(int frames, bool adding);
  void ProcessFloatRange(float** hostInputs, float** hostOutputs, int start, int frames,
                         bool adding);
  void ProcessDoubleRange(double** hostInputs, double** hostOutputs, int start, int frames);
  template <class Sample, class RunRange>
  void RunBetweenChanges(Sample** hostInputs, Sample** hostOutputs, int frames,
                         const TimedChange* changes, int changeCount, RunRange run);
  void DeliverOutputs(int frames, bool adding);
  double** InputTable() { return static_cast<double**>(inputTable.Data()); }
  double** OutputTable() { return static_cast<double**>(outputTable.Data()); }

  PtrArray<ChannelPair> channelPairs;
  char effectName[kNameSize];
  char productName[kNameSize];
  char vendorName[kNameSize];
  int32_t uniqueID;
  int32_t vendorCode;
  int32_t vendorVersion;
  HostKind hostKind = HostNotIdentified;
  int32_t hostVersion = 0;
  bool storesStateChunks;
  double sampleRate = 44100.0;
  int32_t blockSize = 0;
  int32_t latency;
  PtrArray<IParameter> params;
  IEditorLink* editor = nullptr;
  PtrArray<IPresetSlot> presets;
  int32_t currentPreset = 0;
  HeapBuffer inputTable;
  HeapBuffer outputTable;
  PtrArray<InputChannel> inputChannels;
  PtrArray<OutputChannel> outputChannels;
  bool handlesMidi;
  bool complete = true;
  bool offersEditorSizes = false;
  PlugMutex mutex;
};

#include "vst/IPlugVST.h"

#include "core/FloatMode.h"
#include "core/TextCopy.h"
#include "vst/SpeakerArrangement.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

constexpr VstIntPtr kIdentifyAnswer = 0x4E764566; // NvEf
constexpr VstIntPtr kVendorDisplayAnswer = 0xBEEF;
constexpr VstIntPtr kHostExtensionAnswer = 0xBEEF0000;
constexpr VstInt32 kVendorDisplayIndex = 7;
constexpr int kInitialBlockSize = 1024;

// Pointer-sized values from the host narrowed to int without wrapping:
// anything out of int's range becomes -1, which every index check refuses.
int IndexFromHost(VstIntPtr value)
{
  return (value < INT_MIN || value > INT_MAX) ? -1 : static_cast<int>(value);
}

int VersionForHost(int32_t packed)
{
  return (packed >> 16) * 10000 + ((packed >> 8) & 0xFF) * 100 + (packed & 0xFF);
}

} // namespace

IPlugVST::IPlugVST(audioMasterCallback host, int paramCount, const char* channelIOStr,
                   int presetCount, const char* title, const char* product, const char* vendor,
                   int32_t version, int32_t uniqueCode, int32_t vendorFourCC, int latencyFrames,
                   bool midi, bool stateChunks)
  : IPlugBase(paramCount, channelIOStr, presetCount, title, product, vendor, version, uniqueCode,
              vendorFourCC, latencyFrames, midi, stateChunks),
    hostCallback(host)
{
  // audioMasterSizeWindow lets the panel take another size.
  OfferEditorSizes();
  FillEffectRecord();
  ResetSpeakerArrangements();
  ConnectInputs(0, InputChannelCount(), true);
  ConnectOutputs(0, OutputChannelCount(), true);
  SetBlockSize(kInitialBlockSize);
  if (BlockSize() != kInitialBlockSize) MarkIncomplete();
}

IPlugVST::~IPlugVST() = default;

IPlugVST* IPlugVST::FromEffect(AEffect* effect)
{
  return effect ? static_cast<IPlugVST*>(effect->object) : nullptr;
}

void IPlugVST::FillEffectRecord()
{
  std::memset(&effect, 0, sizeof(effect));
  effect.magic = kEffectMagic;
  effect.dispatcher = VSTDispatcher;
  effect.process = VSTProcess;
  effect.setParameter = VSTSetParameter;
  effect.getParameter = VSTGetParameter;
  effect.numPrograms = PresetCount();
  effect.numParams = ParameterCount();
  effect.numInputs = InputChannelCount();
  effect.numOutputs = OutputChannelCount();
  effect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  if (LegalIO(1, -1)) effect.flags |= effFlagsCanMono;
  effect.initialDelay = Latency();
  effect.ioRatio = 1.0f;
  effect.object = this;
  effect.uniqueID = UniqueID();
  effect.version = VersionForHost(VendorVersion());
  effect.processReplacing = VSTProcessReplacing;
  effect.processDoubleReplacing = VSTProcessDoubleReplacing;
}

void IPlugVST::ResetSpeakerArrangements()
{
  DescribeSpeakers(inputSpeakers, InputChannelCount());
  DescribeSpeakers(outputSpeakers, OutputChannelCount());
}

// ---- Calls into the host -------------------------------------------------

VstIntPtr IPlugVST::CallHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
  return hostCallback ? hostCallback(&effect, opcode, index, value, ptr, opt) : 0;
}

void IPlugVST::BeginParameterEdit(int paramIndex)
{
  CallHost(audioMasterBeginEdit, paramIndex);
}

void IPlugVST::ReportParameterChange(int paramIndex, double normalizedValue)
{
  CallHost(audioMasterAutomate, paramIndex, 0, nullptr, static_cast<float>(normalizedValue));
}

void IPlugVST::EndParameterEdit(int paramIndex)
{
  CallHost(audioMasterEndEdit, paramIndex);
}

const VstTimeInfo* IPlugVST::HostTime(VstIntPtr wantedFlags)
{
  return reinterpret_cast<const VstTimeInfo*>(CallHost(audioMasterGetTime, 0, wantedFlags));
}

int IPlugVST::TransportPosition()
{
  const VstTimeInfo* time = HostTime(0);
  if (!time || !(time->samplePos >= 0.0)) return 0;
  return time->samplePos < double(INT_MAX) ? static_cast<int>(time->samplePos) : INT_MAX;
}

double IPlugVST::TransportTempo()
{
  const VstTimeInfo* time = HostTime(kVstTempoValid);
  if (time && (time->flags & kVstTempoValid) && time->tempo >= 0.0) return time->tempo;
  return 0.0;
}

void IPlugVST::TransportTimeSignature(int* numerator, int* denominator)
{
  *numerator = 0;
  *denominator = 0;
  const VstTimeInfo* time = HostTime(kVstTimeSigValid);
  if (time && (time->flags & kVstTimeSigValid) && time->timeSigNumerator >= 0 &&
      time->timeSigDenominator >= 0)
  {
    *numerator = time->timeSigNumerator;
    *denominator = time->timeSigDenominator;
  }
}

HostKind IPlugVST::IdentifyHost()
{
  if (IdentifiedHost() != HostNotIdentified) return IdentifiedHost();
  char product[256] = "";
  CallHost(audioMasterGetProductString, 0, 0, product);
  product[sizeof(product) - 1] = '\0';
  int32_t version = 0;
  if (product[0]) version = static_cast<int32_t>(CallHost(audioMasterGetVendorVersion));
  SetHost(product, version);
  return IdentifiedHost();
}

bool IPlugVST::SendMidiMessage(const IMidiMessage& message)
{
  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof(VstMidiEvent);
  event.deltaFrames = message.offset;
  event.midiData[0] = static_cast<char>(message.status);
  event.midiData[1] = static_cast<char>(message.data1);
  event.midiData[2] = static_cast<char>(message.data2);
  return ForwardEvent(reinterpret_cast<VstEvent*>(&event));
}

bool IPlugVST::SendMidiMessages(const IMidiMessage* messages, int count)
{
  for (int i = 0; i < count; ++i)
    if (!SendMidiMessage(messages[i])) return false;
  return true;
}

bool IPlugVST::ForwardEvent(VstEvent* event)
{
  VstEvents events{};
  events.numEvents = 1;
  events.events[0] = event;
  return CallHost(audioMasterProcessEvents, 0, 0, &events) == 1;
}

// ---- Construction-time overrides ----------------------------------------

void IPlugVST::AttachEditor(IEditorLink* newEditor)
{
  if (!newEditor) return;
  IPlugBase::AttachEditor(newEditor);
  if (newEditor->HasWindowLayer()) effect.flags |= effFlagsHasEditor;
  // The host sizes its window from effEditGetRect before the open: the
  // panel opens at its own size, whatever the screen, and changes only
  // through audioMasterSizeWindow.
  newEditor->SetContentScale(1.0);
  UpdateEditorRect();
}

bool IPlugVST::ShowsEditor() const
{
  return (effect.flags & effFlagsHasEditor) != 0;
}

// The host fits its window to the new size, and effEditGetRect answers it.
void IPlugVST::OnEditorResized(int width, int height)
{
  if (!Editor()) return;
  UpdateEditorRect();
  CallHost(audioMasterSizeWindow, width, height);
}

void IPlugVST::UpdateEditorRect()
{
  editorRect.top = 0;
  editorRect.left = 0;
  editorRect.bottom = static_cast<VstInt16>(Editor()->Height());
  editorRect.right = static_cast<VstInt16>(Editor()->Width());
}

void IPlugVST::SetLatency(int frames)
{
  IPlugBase::SetLatency(frames);
  effect.initialDelay = frames;
}

void IPlugVST::PrepareForHost()
{
  if (hostPrepared) return;
  hostPrepared = true;
  switch (IdentifyHost())
  {
    case HostForte:
    case HostAudition:
    case HostOrion:
    case HostSawStudio: RestrictToStereo(); break;
    default: break;
  }
  effect.numInputs = InputChannelCount();
  effect.numOutputs = OutputChannelCount();
  ResetSpeakerArrangements();
}

void IPlugVST::NotifyAllParameters()
{
  for (int i = 0; i < ParameterCount(); ++i) OnParameterChanged(i);
}

// ---- Entries of the effect record ---------------------------------------
// Each runs in FloatMode, whatever it serves: a value read here goes back to
// the host, which may set it again, and the editor's idle turns knobs.

VstIntPtr IPlugVST::VSTDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                  void* ptr, float opt)
{
  const FloatMode mode;
  IPlugVST* plug = FromEffect(effect);
  if (!plug) return 0;
  if (opcode == effClose)
  {
    // Wait for a call in flight, then let go of the lock before the object goes.
    {
      PlugMutex::Guard lock(plug->Mutex());
    }
    delete plug;
    return 0;
  }
  if (opcode == effEditIdle)
  {
    // Outside the lock, as a window timer's tick runs; a change made in the
    // editor takes the lock on its own.
    if (plug->Editor()) plug->Editor()->Idle();
    return 0;
  }
  PlugMutex::Guard lock(plug->Mutex());
  return plug->Dispatch(opcode, index, value, ptr, opt);
}

void IPlugVST::VSTProcess(AEffect* effect, float** inputs, float** outputs, VstInt32 frames)
{
  const FloatMode mode;
  if (IPlugVST* plug = FromEffect(effect)) plug->ProcessFloat(inputs, outputs, frames, true);
}

void IPlugVST::VSTProcessReplacing(AEffect* effect, float** inputs, float** outputs,
                                   VstInt32 frames)
{
  const FloatMode mode;
  if (IPlugVST* plug = FromEffect(effect)) plug->ProcessFloat(inputs, outputs, frames, false);
}

void IPlugVST::VSTProcessDoubleReplacing(AEffect* effect, double** inputs, double** outputs,
                                         VstInt32 frames)
{
  const FloatMode mode;
  if (IPlugVST* plug = FromEffect(effect)) plug->ProcessDouble(inputs, outputs, frames);
}

float IPlugVST::VSTGetParameter(AEffect* effect, VstInt32 index)
{
  const FloatMode mode;
  IPlugVST* plug = FromEffect(effect);
  return plug ? plug->GetParameterNormalized(index) : 0.0f;
}

void IPlugVST::VSTSetParameter(AEffect* effect, VstInt32 index, float value)
{
  const FloatMode mode;
  if (IPlugVST* plug = FromEffect(effect)) plug->SetParameterNormalized(index, value);
}

// The core's block takes the lock itself; a plug-in that asks the host for
// its MIDI events holds it across that call as well, the one case where a
// block needs it twice.
void IPlugVST::ProcessFloat(float** inputs, float** outputs, VstInt32 frames, bool adding)
{
  if (!HandlesMidi()) return ProcessFloatBlock(inputs, outputs, frames, adding);
  PlugMutex::Guard lock(Mutex());
  CallHost(audioMasterWantMidi);
  ProcessFloatBlock(inputs, outputs, frames, adding);
}

void IPlugVST::ProcessDouble(double** inputs, double** outputs, VstInt32 frames)
{
  if (!HandlesMidi()) return ProcessDoubleBlock(inputs, outputs, frames);
  PlugMutex::Guard lock(Mutex());
  CallHost(audioMasterWantMidi);
  ProcessDoubleBlock(inputs, outputs, frames);
}

float IPlugVST::GetParameterNormalized(VstInt32 index)
{
  return static_cast<float>(NormalizedValue(index));
}

void IPlugVST::SetParameterNormalized(VstInt32 index, float value)
{
  SetParameterFromHost(index, value);
}

// ---- Dispatcher ------------------------------------------------------------

VstIntPtr IPlugVST::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
  char* text = static_cast<char*>(ptr);
  switch (opcode)
  {
    case effOpen:
      PrepareForHost();
      NotifyAllParameters();
      return 0;
    case effSetProgram: SetProgram(IndexFromHost(value)); return 0;
    case effGetProgram: return CurrentPresetIndex();
    case effSetProgramName:
      if (text) UpdateCurrentPreset(text);
      return 0;
    case effGetProgramName:
      if (text) CopyText(text, IPresetSlot::kNameSize, PresetName(CurrentPresetIndex()));
      return 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName: return ParamText(opcode, index, text);
    case effSetSampleRate:
      // No filter can be designed for a rate of zero, below zero or not a
      // number at all: such a rate is ignored and the last good one stays.
      if (std::isfinite(opt) && opt > 0.0f) SetSampleRate(opt);
      OnReset();
      return 0;
    case effSetBlockSize:
      SetBlockSize(IndexFromHost(value));
      OnReset();
      return 0;
    case effMainsChanged:
      OnProcessingChanged(value != 0);
      if (value == 0) OnReset();
      return 0;
    case effEditGetRect:
      if (!ptr || !ShowsEditor()) return 0;
      *static_cast<ERect**>(ptr) = &editorRect;
      return 1;
    case effEditOpen: return OpenEditor(ptr);
    case effEditClose: return CloseEditor();
    case effIdentify: return kIdentifyAnswer;
    case effGetChunk: return ptr ? GetChunk(index == 0, static_cast<void**>(ptr)) : 0;
    case effSetChunk: return SetChunk(index == 0, ptr, value);
    case effProcessEvents: return ProcessEvents(static_cast<const VstEvents*>(ptr));
    case effCanBeAutomated: return 1;
    case effGetProgramNameIndexed:
      if (!text) return 0;
      CopyText(text, IPresetSlot::kNameSize, PresetName(index));
      return text[0] != '\0';
    case effGetInputProperties:
      return PinProperties(index, static_cast<VstPinProperties*>(ptr), true);
    case effGetOutputProperties:
      return PinProperties(index, static_cast<VstPinProperties*>(ptr), false);
    case effGetPlugCategory: return kPlugCategEffect;
    case effSetSpeakerArrangement:
      ConnectFromArrangements(reinterpret_cast<const VstSpeakerArrangement*>(value),
                              static_cast<const VstSpeakerArrangement*>(ptr));
      return 1;
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
      if (!text) return 0;
      CopyText(text, IPlugBase::kNameSize,
               opcode == effGetEffectName     ? EffectName()
               : opcode == effGetVendorString ? VendorName()
                                              : ProductName());
      return 1;
    case effVendorSpecific: return VendorSpecific(index, value, ptr, opt);
    case effCanDo: return CanDo(text);
    case effGetVstVersion: return kVstVersion;
    case effGetMidiKeyName: return MidiKeyNameOf(static_cast<MidiKeyName*>(ptr));
    case effGetSpeakerArrangement:
      if (value) *reinterpret_cast<VstSpeakerArrangement**>(value) = &inputSpeakers;
      if (ptr) *static_cast<VstSpeakerArrangement**>(ptr) = &outputSpeakers;
      return 1;
    default: // effIdle and everything not served
      return 0;
  }
}

void IPlugVST::SetProgram(int index)
{
  if (!StoresStateChunks()) UpdateCurrentPreset(nullptr);
  SelectPreset(index);
}

VstIntPtr IPlugVST::ParamText(VstInt32 opcode, VstInt32 index, char* text)
{
  const IParameter* param = Parameter(index);
  if (!param || !text) return 0;
  if (opcode == effGetParamDisplay)
    param->FormatDisplay(param->Value(), false, text, IParameter::kTextSize);
  else
    CopyText(text, IParameter::kTextSize,
             opcode == effGetParamName ? param->Name() : param->Label());
  return 0;
}

VstIntPtr IPlugVST::OpenEditor(void* parentWindow)
{
  if (!ShowsEditor() || !Editor()->OpenEditorWindow(parentWindow)) return 0;
  OnEditorOpen();
  return 1;
}

VstIntPtr IPlugVST::CloseEditor()
{
  if (!ShowsEditor()) return 0;
  OnEditorClose();
  Editor()->CloseEditorWindow();
  return 1;
}

VstIntPtr IPlugVST::GetChunk(bool bank, void** data)
{
  IStateChunk& chunk = bank ? bankChunk : programChunk;
  // The header alone first: SaveState appends the values.
  const bool started = BuildParameterChunk(chunk, nullptr, 0);
  if (bank) UpdateCurrentPreset(nullptr);
  if (!started || !SaveState(chunk)) return 0;
  *data = const_cast<uint8_t*>(chunk.Data());
  return chunk.Size();
}

VstIntPtr IPlugVST::SetChunk(bool bank, const void* data, VstIntPtr byteCount)
{
  // Nothing is copied from a chunk that cannot be held; the old one stays.
  if (!data || byteCount < 0 || byteCount > INT_MAX) return 0;
  IStateChunk& chunk = bank ? bankChunk : programChunk;
  if (!chunk.Assign(data, static_cast<int>(byteCount))) return 0;

  int32_t magic = 0;
  int32_t version = 0;
  int start = 0;
  if (chunk.GetInt32(0, &magic) > 0 && magic == kStateChunkMagic)
    start = chunk.GetInt32(4, &version) > 0 ? kStateChunkHeaderSize : -1;
  // A chunk without a single whole value would only wipe state: leave it all.
  double firstValue = 0.0;
  if (start < 0 || (ParameterCount() > 0 && chunk.GetDouble(start, &firstValue) < 0)) return 0;

  const int pos = LoadState(chunk, start);
  if (!bank || version < kStateChunkVersion) UpdateCurrentPreset(nullptr);
  if (pos < 0) return 0;
  RefreshEditorControls();
  return 1;
}

VstIntPtr IPlugVST::ProcessEvents(const VstEvents* events)
{
  if (!events) return 0;
  // The record declares two entries but holds numEvents of them.
  VstEvent* const* list = events->events;
  for (VstInt32 i = 0; i < events->numEvents; ++i)
  {
    VstEvent* event = list[i];
    if (!event) continue;
    if (event->type == kVstMidiType)
    {
      const VstMidiEvent* midi = reinterpret_cast<const VstMidiEvent*>(event);
      IMidiMessage message;
      message.offset = midi->deltaFrames;
      message.status = static_cast<uint8_t>(midi->midiData[0]);
      message.data1 = static_cast<uint8_t>(midi->midiData[1]);
      message.data2 = static_cast<uint8_t>(midi->midiData[2]);
      HandleMidiMessage(message);
    }
    else
    {
      ForwardEvent(event);
    }
  }
  return 1;
}

VstIntPtr IPlugVST::PinProperties(VstInt32 index, VstPinProperties* pin, bool input)
{
  const int count = input ? InputChannelCount() : OutputChannelCount();
  if (!pin || index < 0 || index >= count) return 0;
  std::snprintf(pin->label, sizeof(pin->label), input ? "Input %d" : "Output %d", index + 1);
  // Pins pair up into stereo pairs: 0 and 1, 2 and 3, ...
  pin->flags = kVstPinIsActive | (index % 2 == 0 ? kVstPinIsStereo : 0);
  return 1;
}

void IPlugVST::ConnectFromArrangements(const VstSpeakerArrangement* inputs,
                                       const VstSpeakerArrangement* outputs)
{
  if (inputs)
  {
    const int count = InputChannelCount();
    const int n = inputs->numChannels < 0 ? 0 : std::min<int>(inputs->numChannels, count);
    ConnectInputs(0, n, true);
    ConnectInputs(n, count - n, false);
  }
  if (outputs)
  {
    const int count = OutputChannelCount();
    const int n = outputs->numChannels < 0 ? 0 : std::min<int>(outputs->numChannels, count);
    ConnectOutputs(0, n, true);
    ConnectOutputs(n, count - n, false);
  }
}

VstIntPtr IPlugVST::VendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
  if (index != kVendorDisplayIndex || !ptr) return 0;
  if (const IParameter* param = Parameter(IndexFromHost(value)))
    param->FormatDisplay(opt, true, static_cast<char*>(ptr), IParameter::kTextSize);
  return kVendorDisplayAnswer;
}

VstIntPtr IPlugVST::CanDo(const char* capability) const
{
  if (!capability) return 0;
  if (!std::strcmp(capability, "receiveVstTimeInfo")) return 1;
  if (!std::strcmp(capability, "sendVstEvents") || !std::strcmp(capability, "sendVstMidiEvent") ||
      !std::strcmp(capability, "receiveVstEvents") ||
      !std::strcmp(capability, "receiveVstMidiEvent"))
    return HandlesMidi() ? 1 : 0;
  if (!std::strcmp(capability, "hasCockosExtensions") ||
      !std::strcmp(capability, "hasCockosViewAsConfig"))
    return kHostExtensionAnswer;
  return 0;
}

VstIntPtr IPlugVST::MidiKeyNameOf(MidiKeyName* key)
{
  if (!key) return 0;
  key->keyName[0] = '\0';
  return GetMidiNoteName(key->thisKeyNumber, key->keyName) ? 1 : 0;
}

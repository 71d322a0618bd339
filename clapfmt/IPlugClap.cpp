#include "clapfmt/IPlugClap.h"

#include "clapfmt/ClapExtensions.h"
#include "clapfmt/ClapStreams.h"
#include "core/ContentScale.h"
#include "core/TextCopy.h"
#include "editor/EntryText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

constexpr uint32_t kTickMilliseconds = 33;
// No chunk of ours comes near this; a longer stream is not our state.
constexpr size_t kLongestState = 64 * 1024;
// The host's ports hand two channels each way.
constexpr int kPortChannels = 2;

int FramesFromHost(uint32_t frames)
{
  return frames > uint32_t(INT_MAX) ? INT_MAX : static_cast<int>(frames);
}

uint32_t EventCount(const clap_input_events_t* events)
{
  return events && events->size && events->get ? events->size(events) : 0;
}

// A port's channels when it has the stereo pair this plug-in needs.
template <class Sample>
Sample** PortChannels(const clap_audio_buffer_t* buffers, uint32_t count)
{
  if (!buffers || count < 1 || buffers[0].channel_count < kPortChannels) return nullptr;
  if constexpr (sizeof(Sample) == sizeof(float))
    return buffers[0].data32;
  else
    return buffers[0].data64;
}

} // namespace

IPlugClap::IPlugClap(HostHandle hostHandle, int paramCount, const char* channelIOStr,
                     int presetCount, const char* title, const char* product, const char* vendor,
                     int32_t version, int32_t uniqueCode, int32_t vendorFourCC, int latencyFrames,
                     bool midi, bool stateChunks)
  : IPlugBase(paramCount, channelIOStr, presetCount, title, product, vendor, version, uniqueCode,
              vendorFourCC, latencyFrames, midi, stateChunks),
    clapHost(hostHandle)
{
  ConnectInputs(0, InputChannelCount(), true);
  ConnectOutputs(0, OutputChannelCount(), true);
  if (InputChannelCount() != kPortChannels || OutputChannelCount() != kPortChannels)
    MarkIncomplete();
}

IPlugClap::~IPlugClap()
{
  GuiDestroy();
}

const clap_plugin_t* IPlugClap::ClapObject(const clap_plugin_descriptor_t* descriptor)
{
  FillClapObject(object, descriptor, this);
  return &object;
}

IPlugClap* IPlugClap::FromClap(const clap_plugin_t* plugin)
{
  return plugin ? static_cast<IPlugClap*>(plugin->plugin_data) : nullptr;
}

template <class Extension>
const Extension* IPlugClap::HostExtension(const char* id) const
{
  if (!clapHost || !clapHost->get_extension) return nullptr;
  return static_cast<const Extension*>(clapHost->get_extension(clapHost, id));
}

// ---- Life cycle -------------------------------------------------------------------

bool IPlugClap::Init()
{
  hostParams = HostExtension<clap_host_params_t>(CLAP_EXT_PARAMS);
  hostTimer = HostExtension<clap_host_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
  hostFd = HostExtension<clap_host_posix_fd_support_t>(CLAP_EXT_POSIX_FD_SUPPORT);
  PlugMutex::Guard lock(Mutex());
  defaults.clear();
  for (int i = 0; i < ParameterCount(); ++i) defaults.push_back(Parameter(i)->Value());
  NotifyAllParameters();
  return true;
}

void IPlugClap::NotifyAllParameters()
{
  for (int i = 0; i < ParameterCount(); ++i) OnParameterChanged(i);
}

bool IPlugClap::Activate(double rate, uint32_t maxFrames)
{
  PlugMutex::Guard lock(Mutex());
  if (!(std::isfinite(rate) && rate > 0.0) || maxFrames < 1) return false;
  const int frames = FramesFromHost(maxFrames);
  SetBlockSize(frames);
  if (BlockSize() != frames) return false;
  SetSampleRate(rate);
  OnReset();
  OnProcessingChanged(true);
  active = true;
  return true;
}

void IPlugClap::Deactivate()
{
  PlugMutex::Guard lock(Mutex());
  if (!active) return;
  active = false;
  OnProcessingChanged(false);
  OnReset();
}

void IPlugClap::Reset()
{
  OnReset();
}

// ---- Processing -----------------------------------------------------------------

clap_process_status IPlugClap::Process(const clap_process_t& process)
{
  PlugMutex::Guard lock(Mutex());
  SendGestures(process.out_events);
  const int frames = FramesFromHost(process.frames_count);
  float** in32 = PortChannels<float>(process.audio_inputs, process.audio_inputs_count);
  float** out32 = PortChannels<float>(process.audio_outputs, process.audio_outputs_count);
  double** in64 = PortChannels<double>(process.audio_inputs, process.audio_inputs_count);
  double** out64 = PortChannels<double>(process.audio_outputs, process.audio_outputs_count);
  if (in32 && out32)
    ProcessWithChanges(in32, out32, frames, process.in_events);
  else if (in64 && out64)
    ProcessWithChanges(in64, out64, frames, process.in_events);
  else
  {
    // No audio to run, but the host's changes still count.
    ApplyInputEvents(process.in_events);
    return CLAP_PROCESS_ERROR;
  }
  process.audio_outputs[0].constant_mask = 0;
  return CLAP_PROCESS_CONTINUE;
}

// The block in passes of at most kChangeCapacity changes: a pass ends where
// the first change it could not take begins, so every change still takes
// effect at its own frame.
template <class Sample>
void IPlugClap::ProcessWithChanges(Sample** inputs, Sample** outputs, int frames,
                                   const clap_input_events_t* events)
{
  const uint32_t count = EventCount(events);
  uint32_t next = 0;
  int start = 0;
  do {
    int taken = 0;
    for (; next < count && taken < kChangeCapacity; ++next)
      if (ReadChange(*events, next, changes[taken])) changes[taken++].offset -= start;
    int end = frames;
    if (next < count)
      if (const clap_event_header_t* header = events->get(events, next))
        end = static_cast<int>(std::clamp<int64_t>(header->time, start, frames));
    ProcessSegment(inputs, outputs, start, end - start, taken);
    start = end;
  } while (next < count);
}

template <class Sample>
void IPlugClap::ProcessSegment(Sample** inputs, Sample** outputs, int start, int frames,
                               int changeCount)
{
  Sample* in[kPortChannels];
  Sample* out[kPortChannels];
  for (int c = 0; c < kPortChannels; ++c)
  {
    in[c] = inputs[c] ? inputs[c] + start : nullptr;
    out[c] = outputs[c] ? outputs[c] + start : nullptr;
  }
  if constexpr (sizeof(Sample) == sizeof(float))
    ProcessFloatBlockWithChanges(in, out, frames, changes.data(), changeCount);
  else
    ProcessDoubleBlockWithChanges(in, out, frames, changes.data(), changeCount);
}

// Only parameter values of the core space for parameters that exist; every
// other event is passed over. Times come as the host gives them: the core
// takes a change timed before an earlier one at the earlier one's frame.
bool IPlugClap::ReadChange(const clap_input_events_t& events, uint32_t index,
                           TimedChange& change) const
{
  const clap_event_header_t* header = events.get(&events, index);
  if (!header || header->space_id != CLAP_CORE_EVENT_SPACE_ID ||
      header->type != CLAP_EVENT_PARAM_VALUE || header->size < sizeof(clap_event_param_value_t))
    return false;
  const auto* event = reinterpret_cast<const clap_event_param_value_t*>(header);
  if (event->param_id >= static_cast<clap_id>(ParameterCount())) return false;
  const int paramIndex = static_cast<int>(event->param_id);
  change.offset = static_cast<int>(std::min<uint32_t>(header->time, INT_MAX));
  change.paramIndex = paramIndex;
  change.normalizedValue = NormalizedFromPlain(paramIndex, event->value);
  return true;
}

// A stepped value is cut to its whole step, as the interface defines; the
// parameter's mapping limits it to its range and takes NaN as the minimum.
double IPlugClap::NormalizedFromPlain(int paramIndex, double plain) const
{
  const IParameter* param = Parameter(paramIndex);
  if (param->GetKind() != IParameter::KindContinuous) plain = std::trunc(plain);
  return param->ToNormalized(plain);
}

void IPlugClap::ApplyInputEvents(const clap_input_events_t* in)
{
  const uint32_t count = EventCount(in);
  for (uint32_t i = 0; i < count; ++i)
  {
    TimedChange change{};
    if (ReadChange(*in, i, change)) SetParameterFromHost(change.paramIndex, change.normalizedValue);
  }
}

void IPlugClap::Flush(const clap_input_events_t* in, const clap_output_events_t* out)
{
  PlugMutex::Guard lock(Mutex());
  ApplyInputEvents(in);
  SendGestures(out);
}

// ---- The editor's gestures ---------------------------------------------------------
// Queued on the editor's thread; sent by whichever of process and flush runs
// next. The value is already the parameter's, so get_value answers it at once.

void IPlugClap::QueueGesture(uint16_t type, int paramIndex)
{
  const IParameter* param = Parameter(paramIndex);
  if (!param) return;
  if (!gestures.Push({type, static_cast<clap_id>(paramIndex), param->Value()}))
  {
    // Full: the host has not asked for events for a long while. It re-reads
    // every value instead of hearing this one.
    if (hostParams && hostParams->rescan) hostParams->rescan(clapHost, CLAP_PARAM_RESCAN_VALUES);
    return;
  }
  if (hostParams && hostParams->request_flush) hostParams->request_flush(clapHost);
}

void IPlugClap::SendGestures(const clap_output_events_t* out)
{
  if (!out || !out->try_push) return;
  Gesture gesture{};
  while (gestures.Peek(gesture))
  {
    clap_event_param_value_t value{};
    clap_event_param_gesture_t edge{};
    clap_event_header_t& header =
        gesture.type == CLAP_EVENT_PARAM_VALUE ? value.header : edge.header;
    header.size = gesture.type == CLAP_EVENT_PARAM_VALUE ? sizeof value : sizeof edge;
    header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    header.type = gesture.type;
    value.param_id = edge.param_id = gesture.paramId;
    value.note_id = -1;
    value.port_index = value.channel = value.key = -1;
    value.value = gesture.plainValue;
    // A full list keeps the rest for the next call.
    if (!out->try_push(out, &header)) return;
    gestures.Pop(gesture);
  }
}

void IPlugClap::BeginParameterEdit(int paramIndex)
{
  QueueGesture(CLAP_EVENT_PARAM_GESTURE_BEGIN, paramIndex);
}

void IPlugClap::ReportParameterChange(int paramIndex, double)
{
  QueueGesture(CLAP_EVENT_PARAM_VALUE, paramIndex);
}

void IPlugClap::EndParameterEdit(int paramIndex)
{
  QueueGesture(CLAP_EVENT_PARAM_GESTURE_END, paramIndex);
}

void IPlugClap::TransportTimeSignature(int* numerator, int* denominator)
{
  *numerator = 0;
  *denominator = 0;
}

// ---- Parameters -------------------------------------------------------------------

bool IPlugClap::ParamInfo(uint32_t index, clap_param_info_t& info)
{
  PlugMutex::Guard lock(Mutex());
  const IParameter* param = Parameter(index > INT_MAX ? -1 : static_cast<int>(index));
  if (!param || index >= defaults.size()) return false;
  std::memset(&info, 0, sizeof info);
  info.id = index;
  info.flags = CLAP_PARAM_IS_AUTOMATABLE;
  if (param->GetKind() != IParameter::KindContinuous)
    info.flags |= CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM;
  CopyText(info.name, sizeof info.name, param->Name());
  info.min_value = param->Min();
  info.max_value = param->Max();
  info.default_value = defaults[index];
  return true;
}

bool IPlugClap::ParamValue(clap_id id, double& value)
{
  PlugMutex::Guard lock(Mutex());
  const IParameter* param = Parameter(id > INT_MAX ? -1 : static_cast<int>(id));
  if (!param) return false;
  value = param->Value();
  return true;
}

// The editor's text with the unit after it: "2.5 dB", "240 Hz", "Off". The
// text of the value the text reads as, so that a text read and shown again
// is the same text ("-0.0" of a tiny negative level reads as 0, shown "0").
bool IPlugClap::ParamValueText(clap_id id, double value, char* text, uint32_t capacity)
{
  PlugMutex::Guard lock(Mutex());
  const IParameter* param = Parameter(id > INT_MAX ? -1 : static_cast<int>(id));
  if (!param || !text || capacity < 2) return false;
  char display[IParameter::kTextSize];
  param->FormatDisplay(value, false, display, sizeof display);
  param->FormatDisplay(EntryTextValue(*param, display), false, display, sizeof display);
  if (param->Label()[0])
    std::snprintf(text, capacity, "%s %s", display, param->Label());
  else
    CopyText(text, capacity, display);
  return true;
}

// The value entry field's reading of a text, limited to the range.
bool IPlugClap::ParamTextValue(clap_id id, const char* text, double& value)
{
  PlugMutex::Guard lock(Mutex());
  const IParameter* param = Parameter(id > INT_MAX ? -1 : static_cast<int>(id));
  if (!param || !text) return false;
  value = std::clamp(EntryTextValue(*param, text), param->Min(), param->Max());
  return true;
}

// ---- State ----------------------------------------------------------------------------

bool IPlugClap::SaveStateTo(const clap_ostream_t& stream)
{
  IStateChunk chunk;
  {
    PlugMutex::Guard lock(Mutex());
    // The header alone first: SaveState appends the values.
    if (!BuildParameterChunk(chunk, nullptr, 0) || !SaveState(chunk)) return false;
  }
  return WriteWholeStream(stream, chunk.Data(), static_cast<size_t>(chunk.Size()));
}

// Only a whole chunk of ours is taken: its header and a value for every
// parameter; anything shorter changes nothing.
bool IPlugClap::LoadStateFrom(const clap_istream_t& stream)
{
  std::vector<unsigned char> bytes;
  if (!ReadWholeStream(stream, bytes, kLongestState)) return false;
  IStateChunk chunk;
  int32_t magic = 0;
  const int needed = kStateChunkHeaderSize + 8 * ParameterCount();
  if (static_cast<int>(bytes.size()) < needed ||
      !chunk.Assign(bytes.data(), static_cast<int>(bytes.size())) ||
      chunk.GetInt32(0, &magic) < 0 || magic != kStateChunkMagic)
    return false;
  {
    PlugMutex::Guard lock(Mutex());
    if (LoadState(chunk, kStateChunkHeaderSize) < 0) return false;
    RefreshEditorControls();
  }
  if (hostParams && hostParams->rescan) hostParams->rescan(clapHost, CLAP_PARAM_RESCAN_VALUES);
  return true;
}

// ---- Editor ------------------------------------------------------------------------------

const char* IPlugClap::WindowApi()
{
#if defined(_WIN32)
  return CLAP_WINDOW_API_WIN32;
#else
  return CLAP_WINDOW_API_X11;
#endif
}

bool IPlugClap::GuiHasEditor() const
{
  return Editor() && Editor()->HasWindowLayer();
}

// On Linux the host's timer drives the editor; a host without one cannot
// show it.
bool IPlugClap::GuiCreate(const char* api, bool floating)
{
  if (floating || !api || std::strcmp(api, WindowApi()) != 0 || !GuiHasEditor()) return false;
#if !defined(_WIN32)
  if (!hostTimer || !hostTimer->register_timer || !hostTimer->unregister_timer) return false;
#endif
  guiCreated = true;
  return true;
}

void IPlugClap::GuiDestroy()
{
  if (!guiCreated) return;
  if (windowOpen)
  {
    StopEditorTimers();
    OnEditorClose();
    Editor()->CloseEditorWindow();
    windowOpen = false;
  }
  guiCreated = false;
}

bool IPlugClap::GuiSetParent(const clap_window_t& window)
{
  if (!guiCreated || windowOpen) return false;
#if defined(_WIN32)
  void* parent = window.win32;
#else
  void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(window.x11));
#endif
  if (!parent || !Editor()->OpenEditorWindow(parent)) return false;
  windowOpen = true;
  OnEditorOpen();
  StartEditorTimers();
  return true;
}

bool IPlugClap::GuiSetScale(double scale)
{
  const double nearest = NearestContentScale(scale);
  if (!GuiHasEditor() || nearest == 0.0) return false;
  PlugMutex::Guard lock(Mutex());
  return Editor()->SetContentScale(nearest);
}

// Windows: the window keeps its own timer and takes its messages from the
// host's loop. Elsewhere one host timer ticks, and the window-system
// connection is watched where the editor has one to offer.
void IPlugClap::StartEditorTimers()
{
#if !defined(_WIN32)
  clap_id id = CLAP_INVALID_ID;
  if (hostTimer->register_timer(clapHost, kTickMilliseconds, &id)) timerId = id;
  const int fd = Editor()->EventFileDescriptor();
  if (fd >= 0 && hostFd && hostFd->register_fd &&
      hostFd->register_fd(clapHost, fd, CLAP_POSIX_FD_READ))
    watchedFd = fd;
#endif
}

void IPlugClap::StopEditorTimers()
{
  if (timerId != CLAP_INVALID_ID) hostTimer->unregister_timer(clapHost, timerId);
  timerId = CLAP_INVALID_ID;
  if (watchedFd >= 0 && hostFd->unregister_fd) hostFd->unregister_fd(clapHost, watchedFd);
  watchedFd = -1;
}

void IPlugClap::OnTimer(clap_id timer)
{
  if (!windowOpen || timer != timerId) return;
  // Without a watched connection the idle call takes the events too.
  if (watchedFd >= 0)
    Editor()->Tick();
  else
    Editor()->Idle();
}

void IPlugClap::OnFd(int fd)
{
  if (windowOpen && fd == watchedFd) Editor()->PumpEvents();
}

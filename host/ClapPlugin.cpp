#include "host/ClapPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace
{

// Streams over a byte vector that move at most piece bytes a call, as some
// hosts' streams do.
struct ByteSource
{
  const std::vector<uint8_t>* bytes;
  size_t at;
  size_t piece;
};

struct ByteSink
{
  std::vector<uint8_t>* bytes;
  size_t piece;
};

int64_t ReadPiece(const clap_istream_t* stream, void* buffer, uint64_t size)
{
  auto* source = static_cast<ByteSource*>(stream->ctx);
  const size_t count = static_cast<size_t>(
      std::min<uint64_t>({size, source->piece, source->bytes->size() - source->at}));
  if (count > 0) std::memcpy(buffer, source->bytes->data() + source->at, count);
  source->at += count;
  return static_cast<int64_t>(count);
}

int64_t WritePiece(const clap_ostream_t* stream, const void* buffer, uint64_t size)
{
  auto* sink = static_cast<ByteSink*>(stream->ctx);
  const size_t count = static_cast<size_t>(std::min<uint64_t>(size, sink->piece));
  const auto* from = static_cast<const uint8_t*>(buffer);
  sink->bytes->insert(sink->bytes->end(), from, from + count);
  return static_cast<int64_t>(count);
}

} // namespace

// Holds the audio-thread role for one call.
class ClapPlugin::AudioRole
{
public:
  explicit AudioRole(ClapPlugin& host) : owner(host)
  {
    owner.audioThread.store(std::this_thread::get_id());
  }
  ~AudioRole() { owner.audioThread.store(std::thread::id()); }
  AudioRole(const AudioRole&) = delete;
  AudioRole& operator=(const AudioRole&) = delete;

private:
  ClapPlugin& owner;
};

std::unique_ptr<ClapPlugin> ClapPlugin::Load(const std::string& path, std::string& error)
{
  std::unique_ptr<ClapPlugin> loaded(new ClapPlugin());
  if (!loaded->Open(path, error)) return nullptr;
  return loaded;
}

bool ClapPlugin::Open(const std::string& path, std::string& error)
{
  if (!library.Open(path))
  {
    error = library.Error();
    return false;
  }
  entry = static_cast<const clap_plugin_entry_t*>(library.Symbol("clap_entry"));
  if (!entry || entry->clap_version.major < 1 || !entry->init || !entry->get_factory)
  {
    error = path + ": no usable clap_entry";
    return false;
  }
  if (!entry->init(path.c_str()))
  {
    error = path + ": the entry's init failed";
    return false;
  }
  entryInitialised = true;
  factory = static_cast<const clap_plugin_factory_t*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
  descriptor = factory && factory->get_plugin_count(factory) > 0
                   ? factory->get_plugin_descriptor(factory, 0)
                   : nullptr;
  if (!descriptor || !descriptor->id)
  {
    error = path + ": no plug-in in the factory";
    return false;
  }
  host = {kClapVersion, this,          "orvel-host",   "Tarvossa Audio", "",
          "2.0.0",      HostExtension, RequestRestart, RequestProcess,   RequestCallback};
  plugin = factory->create_plugin(factory, &host, descriptor->id);
  if (!plugin)
  {
    error = path + ": the plug-in could not be created";
    return false;
  }
  initStarted = true;
  if (!plugin->init(plugin))
  {
    error = path + ": the plug-in's init failed";
    return false;
  }
  params = ExtensionTable<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  state = ExtensionTable<clap_plugin_state_t>(CLAP_EXT_STATE);
  gui = ExtensionTable<clap_plugin_gui_t>(CLAP_EXT_GUI);
  ports = ExtensionTable<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
  timerCallback = ExtensionTable<clap_plugin_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
  fdCallback = ExtensionTable<clap_plugin_posix_fd_support_t>(CLAP_EXT_POSIX_FD_SUPPORT);
  ReadParameterInfos();
  ReadMainPorts();
  return true;
}

void ClapPlugin::ReadParameterInfos()
{
  const uint32_t count = params ? params->count(plugin) : 0;
  for (uint32_t i = 0; i < count; ++i)
  {
    clap_param_info_t info{};
    if (params->get_info(plugin, i, &info)) infos.push_back(info);
  }
}

// A plug-in without the ports extension has a stereo pair, 32-bit only.
void ClapPlugin::ReadMainPorts()
{
  if (!ports) return;
  clap_audio_port_info_t input{}, output{};
  const bool hasInput = ports->count(plugin, true) > 0 && ports->get(plugin, 0, true, &input);
  const bool hasOutput = ports->count(plugin, false) > 0 && ports->get(plugin, 0, false, &output);
  inputChannels = hasInput ? static_cast<int>(input.channel_count) : 0;
  outputChannels = hasOutput ? static_cast<int>(output.channel_count) : 0;
  doubles = (!hasInput || (input.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS)) &&
            (!hasOutput || (output.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS));
}

ClapPlugin::~ClapPlugin()
{
  if (plugin)
  {
    CloseEditor();
    if (processing) StopProcessing();
    if (active) Deactivate();
    plugin->destroy(plugin);
  }
  if (entryInitialised) entry->deinit();
}

// ---- Life cycle ------------------------------------------------------------------

bool ClapPlugin::Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
  active = plugin->activate(plugin, sampleRate, minFrames, maxFrames);
  return active;
}

void ClapPlugin::Deactivate()
{
  plugin->deactivate(plugin);
  active = false;
}

bool ClapPlugin::StartProcessing()
{
  AudioRole role(*this);
  processing = plugin->start_processing(plugin);
  return processing;
}

void ClapPlugin::StopProcessing()
{
  AudioRole role(*this);
  plugin->stop_processing(plugin);
  processing = false;
}

void ClapPlugin::Reset()
{
  AudioRole role(*this);
  plugin->reset(plugin);
}

template <class Sample>
clap_process_status ClapPlugin::RunProcess(Sample** inputs, Sample** outputs, uint32_t frames,
                                           const ClapInputEvents* in, ClapOutputEvents* out)
{
  static const ClapInputEvents none;
  static ClapOutputEvents ignored;
  clap_audio_buffer_t input{};
  clap_audio_buffer_t output{};
  if constexpr (sizeof(Sample) == sizeof(float))
  {
    input.data32 = inputs;
    output.data32 = outputs;
  }
  else
  {
    input.data64 = inputs;
    output.data64 = outputs;
  }
  input.channel_count = static_cast<uint32_t>(inputChannels);
  output.channel_count = static_cast<uint32_t>(outputChannels);
  output.constant_mask = ~uint64_t(0);
  clap_process_t process{};
  process.steady_time = -1;
  process.frames_count = frames;
  process.audio_inputs = &input;
  process.audio_outputs = &output;
  process.audio_inputs_count = process.audio_outputs_count = 1;
  process.in_events = (in ? in : &none)->List();
  if (!out) ignored.Clear();
  process.out_events = (out ? out : &ignored)->List();
  AudioRole role(*this);
  return plugin->process(plugin, &process);
}

clap_process_status ClapPlugin::ProcessWithEvents(float** inputs, float** outputs, uint32_t frames,
                                                  const ClapInputEvents* in, ClapOutputEvents* out)
{
  return RunProcess(inputs, outputs, frames, in, out);
}

clap_process_status ClapPlugin::ProcessWithEvents(double** inputs, double** outputs,
                                                  uint32_t frames, const ClapInputEvents* in,
                                                  ClapOutputEvents* out)
{
  return RunProcess(inputs, outputs, frames, in, out);
}

void ClapPlugin::Flush(const ClapInputEvents& in, ClapOutputEvents& out)
{
  if (!params) return;
  if (active)
  {
    AudioRole role(*this);
    params->flush(plugin, in.List(), out.List());
  }
  else
  {
    params->flush(plugin, in.List(), out.List());
  }
}

// ---- Parameters and state -----------------------------------------------------------

double ClapPlugin::Value(clap_id id) const
{
  double value = 0.0;
  if (params) params->get_value(plugin, id, &value);
  return value;
}

std::string ClapPlugin::ValueText(clap_id id, double value) const
{
  char text[CLAP_NAME_SIZE] = "";
  if (!params || !params->value_to_text(plugin, id, value, text, sizeof text)) return "";
  return text;
}

bool ClapPlugin::SaveState(std::vector<uint8_t>& bytes, size_t piece) const
{
  bytes.clear();
  ByteSink sink{&bytes, piece};
  const clap_ostream_t stream{&sink, WritePiece};
  return state && state->save(plugin, &stream);
}

bool ClapPlugin::LoadState(const std::vector<uint8_t>& bytes, size_t piece) const
{
  ByteSource source{&bytes, 0, piece};
  const clap_istream_t stream{&source, ReadPiece};
  return state && state->load(plugin, &stream);
}

// ---- As a HostedPlugin ------------------------------------------------------------------

std::string ClapPlugin::Name()
{
  return descriptor->name ? descriptor->name : "";
}

std::string ClapPlugin::Vendor()
{
  return descriptor->vendor ? descriptor->vendor : "";
}

std::string ClapPlugin::VersionText()
{
  return descriptor->version ? descriptor->version : "";
}

std::string ClapPlugin::ParameterName(int index)
{
  return infos[static_cast<size_t>(index)].name;
}

double ClapPlugin::PlainFromNormalized(int index, double normalized) const
{
  const clap_param_info_t& info = infos[static_cast<size_t>(index)];
  if (std::isnan(normalized)) normalized = 0.0;
  normalized = std::clamp(normalized, 0.0, 1.0);
  const double plain = info.min_value + normalized * (info.max_value - info.min_value);
  return (info.flags & CLAP_PARAM_IS_STEPPED) ? std::round(plain) : plain;
}

double ClapPlugin::NormalizedFromPlain(int index, double plain) const
{
  const clap_param_info_t& info = infos[static_cast<size_t>(index)];
  const double range = info.max_value - info.min_value;
  if (!(range > 0.0)) return 0.0;
  return std::clamp((plain - info.min_value) / range, 0.0, 1.0);
}

double ClapPlugin::NormalizedValue(int index)
{
  return NormalizedFromPlain(index, Value(infos[static_cast<size_t>(index)].id));
}

void ClapPlugin::SetNormalizedValue(int index, double normalized)
{
  hostedChanges.Clear();
  hostedChanges.AddValue(0, infos[static_cast<size_t>(index)].id,
                         PlainFromNormalized(index, normalized));
  ClapOutputEvents ignored;
  Flush(hostedChanges, ignored);
}

std::string ClapPlugin::ParameterDisplay(int index)
{
  const clap_id id = infos[static_cast<size_t>(index)].id;
  return ValueText(id, Value(id));
}

bool ClapPlugin::ParseParameterText(int index, const std::string& text, double* normalized)
{
  double plain = 0.0;
  if (!params ||
      !params->text_to_value(plugin, infos[static_cast<size_t>(index)].id, text.c_str(), &plain))
    return false;
  *normalized = NormalizedFromPlain(index, plain);
  return true;
}

std::vector<std::uint8_t> ClapPlugin::SaveStateBytes()
{
  std::vector<uint8_t> bytes;
  if (!SaveState(bytes)) bytes.clear();
  return bytes;
}

bool ClapPlugin::LoadStateBytes(const std::vector<std::uint8_t>& bytes)
{
  return LoadState(bytes);
}

void ClapPlugin::Prepare(double rate, int block)
{
  SetProcessing(false);
  preparedRate = rate;
  preparedBlock = std::max(block, 1);
}

void ClapPlugin::SetProcessing(bool on)
{
  if (on)
  {
    if (!active) Activate(preparedRate, 1, static_cast<uint32_t>(preparedBlock));
    if (active && !processing) StartProcessing();
    return;
  }
  if (processing) StopProcessing();
  if (active) Deactivate();
}

bool ClapPlugin::Start(double rate, int block, int channels)
{
  Prepare(rate, block);
  if (channels != inputChannels || channels != outputChannels) return false;
  SetProcessing(true);
  return processing;
}

// Timed changes become parameter value events at their frames; one timed at
// or past the block's end comes at its last frame.
template <class Sample>
bool ClapPlugin::ProcessHosted(Sample** inputs, Sample** outputs, int frames,
                               const HostedChange* changes, int changeCount)
{
  if (frames < 0 || frames > preparedBlock) return false;
  SetProcessing(true);
  if (!processing) return false;
  hostedChanges.Clear();
  for (int i = 0; i < changeCount; ++i)
  {
    const HostedChange& change = changes[i];
    if (change.paramIndex < 0 || change.paramIndex >= ParameterCount()) continue;
    const int offset = std::clamp(change.offset, 0, std::max(frames - 1, 0));
    hostedChanges.AddValue(static_cast<uint32_t>(offset),
                           infos[static_cast<size_t>(change.paramIndex)].id,
                           PlainFromNormalized(change.paramIndex, change.normalizedValue));
  }
  return ProcessWithEvents(inputs, outputs, static_cast<uint32_t>(frames), &hostedChanges) !=
         CLAP_PROCESS_ERROR;
}

bool ClapPlugin::ProcessFloat(float** inputs, float** outputs, int frames,
                              const HostedChange* changes, int changeCount)
{
  return ProcessHosted(inputs, outputs, frames, changes, changeCount);
}

bool ClapPlugin::ProcessDouble(double** inputs, double** outputs, int frames,
                               const HostedChange* changes, int changeCount)
{
  return doubles && ProcessHosted(inputs, outputs, frames, changes, changeCount);
}

bool ClapPlugin::OpenEditor(void* parentWindow)
{
#if defined(_WIN32)
  clap_window_t window{CLAP_WINDOW_API_WIN32, {}};
  window.win32 = parentWindow;
#else
  clap_window_t window{CLAP_WINDOW_API_X11, {}};
  window.x11 = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parentWindow));
#endif
  if (editorOpen || !gui || !gui->is_api_supported(plugin, window.api, false) ||
      !gui->create(plugin, window.api, false))
    return false;
  if (!gui->set_parent(plugin, &window) || !gui->show(plugin))
  {
    gui->destroy(plugin);
    return false;
  }
  editorOpen = true;
  return true;
}

void ClapPlugin::CloseEditor()
{
  if (!editorOpen) return;
  gui->hide(plugin);
  gui->destroy(plugin);
  editorOpen = false;
}

// ---- The run loop -----------------------------------------------------------------------

void ClapPlugin::RunTimers()
{
  // A callback may register or unregister timers: fire from a copy.
  const std::vector<Timer> due = timers;
  for (const Timer& timer : due)
    if (timerCallback) timerCallback->on_timer(plugin, timer.id);
}

void ClapPlugin::PollDescriptors(int waitMs)
{
#if defined(_WIN32)
  (void)waitMs;
#else
  std::vector<pollfd> watched;
  for (const auto& [fd, flags] : descriptors)
    watched.push_back({fd, static_cast<short>((flags & CLAP_POSIX_FD_READ) ? POLLIN : 0), 0});
  if (watched.empty() || poll(watched.data(), watched.size(), waitMs) <= 0) return;
  for (const pollfd& p : watched)
    if ((p.revents & POLLIN) && fdCallback) fdCallback->on_fd(plugin, p.fd, CLAP_POSIX_FD_READ);
#endif
}

// ---- Calls from the plug-in ---------------------------------------------------------------

ClapPlugin& ClapPlugin::From(const clap_host_t* host)
{
  return *static_cast<ClapPlugin*>(host->host_data);
}

bool ClapPlugin::OnAudioThread() const
{
  return audioThread.load() == std::this_thread::get_id();
}

void ClapPlugin::Fault(const char* call, const char* rule)
{
  std::lock_guard<std::mutex> lock(faultLock);
  faults.push_back(std::string(call) + ": " + rule);
}

void ClapPlugin::ExpectMain(const char* call)
{
  if (!OnMainThread()) Fault(call, "off the main thread");
}

std::vector<std::string> ClapPlugin::ThreadFaults() const
{
  std::lock_guard<std::mutex> lock(faultLock);
  return faults;
}

const void* ClapPlugin::HostExtension(const clap_host_t* host, const char* id)
{
  static const clap_host_thread_check_t threadCheck = {IsMainThread, IsAudioThread};
  static const clap_host_params_t hostParams = {Rescan, Clear, RequestFlush};
  static const clap_host_timer_support_t timer = {RegisterTimer, UnregisterTimer};
  static const clap_host_posix_fd_support_t fd = {RegisterFd, ModifyFd, UnregisterFd};
  ClapPlugin& self = From(host);
  if (!self.initStarted) self.Fault("get_extension", "before the plug-in's init");
  if (!id) return nullptr;
  if (!std::strcmp(id, CLAP_EXT_THREAD_CHECK)) return &threadCheck;
  if (!std::strcmp(id, CLAP_EXT_PARAMS)) return &hostParams;
  if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT)) return &timer;
  if (!std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT)) return &fd;
  return nullptr;
}

void ClapPlugin::RequestRestart(const clap_host_t*) {}
void ClapPlugin::RequestProcess(const clap_host_t*) {}
void ClapPlugin::RequestCallback(const clap_host_t*) {}

bool ClapPlugin::IsMainThread(const clap_host_t* host)
{
  return From(host).OnMainThread();
}

bool ClapPlugin::IsAudioThread(const clap_host_t* host)
{
  return From(host).OnAudioThread();
}

void ClapPlugin::Rescan(const clap_host_t* host, uint32_t flags)
{
  ClapPlugin& self = From(host);
  self.ExpectMain("params.rescan");
  if (flags & CLAP_PARAM_RESCAN_VALUES) ++self.valueRescans;
}

void ClapPlugin::Clear(const clap_host_t* host, clap_id, uint32_t)
{
  From(host).ExpectMain("params.clear");
}

void ClapPlugin::RequestFlush(const clap_host_t* host)
{
  ClapPlugin& self = From(host);
  if (self.OnAudioThread()) self.Fault("params.request_flush", "on the audio thread");
  ++self.flushRequests;
}

bool ClapPlugin::RegisterTimer(const clap_host_t* host, uint32_t periodMs, clap_id* id)
{
  ClapPlugin& self = From(host);
  self.ExpectMain("timer-support.register_timer");
  if (!id) return false;
  // Ids count from 0, as some hosts' do.
  *id = self.nextTimer++;
  self.timers.push_back({*id, periodMs});
  return true;
}

bool ClapPlugin::UnregisterTimer(const clap_host_t* host, clap_id id)
{
  ClapPlugin& self = From(host);
  self.ExpectMain("timer-support.unregister_timer");
  const auto found = std::find_if(self.timers.begin(), self.timers.end(),
                                  [id](const Timer& t) { return t.id == id; });
  if (found == self.timers.end()) return false;
  self.timers.erase(found);
  return true;
}

bool ClapPlugin::RegisterFd(const clap_host_t* host, int fd, uint32_t flags)
{
  ClapPlugin& self = From(host);
  self.ExpectMain("posix-fd-support.register_fd");
  self.descriptors.emplace_back(fd, flags);
  return true;
}

bool ClapPlugin::ModifyFd(const clap_host_t* host, int fd, uint32_t flags)
{
  ClapPlugin& self = From(host);
  self.ExpectMain("posix-fd-support.modify_fd");
  for (auto& watched : self.descriptors)
    if (watched.first == fd) watched.second = flags;
  return true;
}

bool ClapPlugin::UnregisterFd(const clap_host_t* host, int fd)
{
  ClapPlugin& self = From(host);
  self.ExpectMain("posix-fd-support.unregister_fd");
  const auto before = self.descriptors.size();
  self.descriptors.erase(std::remove_if(self.descriptors.begin(), self.descriptors.end(),
                                        [fd](const auto& watched) { return watched.first == fd; }),
                         self.descriptors.end());
  return self.descriptors.size() != before;
}

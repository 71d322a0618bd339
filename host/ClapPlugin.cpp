#include "host/ClapPlugin.h"

#include <algorithm>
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
  const clap_plugin_descriptor_t* descriptor = factory && factory->get_plugin_count(factory) > 0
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
  return true;
}

ClapPlugin::~ClapPlugin()
{
  if (plugin)
  {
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
  input.channel_count = output.channel_count = 2;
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

clap_process_status ClapPlugin::Process(float** inputs, float** outputs, uint32_t frames,
                                        const ClapInputEvents* in, ClapOutputEvents* out)
{
  return RunProcess(inputs, outputs, frames, in, out);
}

clap_process_status ClapPlugin::ProcessDouble(double** inputs, double** outputs, uint32_t frames,
                                              const ClapInputEvents* in, ClapOutputEvents* out)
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

#include "clapfmt/ClapExtensions.h"

#include "clapfmt/IPlugClap.h"
#include "core/FloatMode.h"

#include <cstring>

// Every entry runs in the fixed floating-point mode and answers a call on an
// object without a plug-in as a refusal.
namespace
{

IPlugClap* Plug(const clap_plugin_t* plugin)
{
  return IPlugClap::FromClap(plugin);
}

// ---- The plug-in object -------------------------------------------------------------

bool Init(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && plug->Init();
}

void Destroy(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  if (!plug) return;
  // A host that did not deactivate or close the editor first still gets a
  // clean end.
  plug->GuiDestroy();
  plug->Deactivate();
  {
    PlugMutex::Guard lock(plug->Mutex());
  }
  delete plug;
}

bool Activate(const clap_plugin_t* plugin, double sampleRate, uint32_t, uint32_t maxFrames)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && plug->Activate(sampleRate, maxFrames);
}

void Deactivate(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  if (IPlugClap* plug = Plug(plugin)) plug->Deactivate();
}

bool StartProcessing(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  return Plug(plugin) != nullptr;
}

void StopProcessing(const clap_plugin_t*)
{
  const FloatMode mode;
}

void Reset(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  if (IPlugClap* plug = Plug(plugin)) plug->Reset();
}

clap_process_status Process(const clap_plugin_t* plugin, const clap_process_t* process)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && process ? plug->Process(*process) : CLAP_PROCESS_ERROR;
}

void OnMainThread(const clap_plugin_t*)
{
  const FloatMode mode;
}

// ---- Audio ports: one stereo pair each way, in place allowed ---------------------------

uint32_t PortCount(const clap_plugin_t* plugin, bool)
{
  const FloatMode mode;
  return Plug(plugin) ? 1 : 0;
}

bool PortInfo(const clap_plugin_t* plugin, uint32_t index, bool isInput,
              clap_audio_port_info_t* info)
{
  const FloatMode mode;
  if (!Plug(plugin) || index != 0 || !info) return false;
  std::memset(info, 0, sizeof *info);
  info->id = 0;
  std::strcpy(info->name, isInput ? "Input" : "Output");
  info->flags = CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS;
  info->channel_count = 2;
  info->port_type = CLAP_PORT_STEREO;
  info->in_place_pair = 0;
  return true;
}

constexpr clap_plugin_audio_ports_t kAudioPorts = {PortCount, PortInfo};

// ---- Parameters -----------------------------------------------------------------------------

uint32_t ParamCount(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug ? static_cast<uint32_t>(plug->ParameterCount()) : 0;
}

bool ParamInfo(const clap_plugin_t* plugin, uint32_t index, clap_param_info_t* info)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && info && plug->ParamInfo(index, *info);
}

bool ParamValue(const clap_plugin_t* plugin, clap_id id, double* value)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && value && plug->ParamValue(id, *value);
}

bool ParamValueText(const clap_plugin_t* plugin, clap_id id, double value, char* text,
                    uint32_t capacity)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && plug->ParamValueText(id, value, text, capacity);
}

bool ParamTextValue(const clap_plugin_t* plugin, clap_id id, const char* text, double* value)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && value && plug->ParamTextValue(id, text, *value);
}

void ParamFlush(const clap_plugin_t* plugin, const clap_input_events_t* in,
                const clap_output_events_t* out)
{
  const FloatMode mode;
  if (IPlugClap* plug = Plug(plugin)) plug->Flush(in, out);
}

constexpr clap_plugin_params_t kParams = {ParamCount,     ParamInfo,      ParamValue,
                                          ParamValueText, ParamTextValue, ParamFlush};

// ---- State ------------------------------------------------------------------------------------

bool StateSave(const clap_plugin_t* plugin, const clap_ostream_t* stream)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && stream && plug->SaveStateTo(*stream);
}

bool StateLoad(const clap_plugin_t* plugin, const clap_istream_t* stream)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && stream && plug->LoadStateFrom(*stream);
}

constexpr clap_plugin_state_t kState = {StateSave, StateLoad};

// ---- Latency ---------------------------------------------------------------------------------

uint32_t LatencyGet(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && plug->Latency() > 0 ? static_cast<uint32_t>(plug->Latency()) : 0;
}

constexpr clap_plugin_latency_t kLatency = {LatencyGet};

// ---- GUI: a panel in the host's window, sized by the host's scale only ------------------------

bool GuiIsApiSupported(const clap_plugin_t* plugin, const char* api, bool floating)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && plug->GuiHasEditor() && !floating && api &&
         std::strcmp(api, IPlugClap::WindowApi()) == 0;
}

bool GuiPreferredApi(const clap_plugin_t* plugin, const char** api, bool* floating)
{
  const FloatMode mode;
  if (!Plug(plugin) || !api || !floating) return false;
  *api = IPlugClap::WindowApi();
  *floating = false;
  return true;
}

bool GuiCreate(const clap_plugin_t* plugin, const char* api, bool floating)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && plug->GuiCreate(api, floating);
}

void GuiDestroy(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  if (IPlugClap* plug = Plug(plugin)) plug->GuiDestroy();
}

bool GuiSetScale(const clap_plugin_t* plugin, double scale)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && plug->GuiSetScale(scale);
}

bool GuiGetSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  if (!plug || !plug->Editor() || !width || !height) return false;
  *width = static_cast<uint32_t>(plug->Editor()->Width());
  *height = static_cast<uint32_t>(plug->Editor()->Height());
  return true;
}

bool GuiCanResize(const clap_plugin_t*)
{
  const FloatMode mode;
  return false;
}

bool GuiResizeHints(const clap_plugin_t*, clap_gui_resize_hints_t*)
{
  const FloatMode mode;
  return false;
}

bool GuiAdjustSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
  const FloatMode mode;
  return GuiGetSize(plugin, width, height);
}

bool GuiSetSize(const clap_plugin_t* plugin, uint32_t width, uint32_t height)
{
  const FloatMode mode;
  uint32_t w = 0, h = 0;
  return GuiGetSize(plugin, &w, &h) && w == width && h == height;
}

bool GuiSetParent(const clap_plugin_t* plugin, const clap_window_t* window)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && window && plug->GuiSetParent(*window);
}

bool GuiSetTransient(const clap_plugin_t*, const clap_window_t*)
{
  const FloatMode mode;
  return false;
}

void GuiSuggestTitle(const clap_plugin_t*, const char*)
{
  const FloatMode mode;
}

// The child window shows with its parent and keeps its resources while hidden.
bool GuiShow(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  IPlugClap* plug = Plug(plugin);
  return plug && plug->GuiHasEditor();
}

bool GuiHide(const clap_plugin_t* plugin)
{
  const FloatMode mode;
  return GuiShow(plugin);
}

constexpr clap_plugin_gui_t kGui = {
    GuiIsApiSupported, GuiPreferredApi, GuiCreate,       GuiDestroy,    GuiSetScale,
    GuiGetSize,        GuiCanResize,    GuiResizeHints,  GuiAdjustSize, GuiSetSize,
    GuiSetParent,      GuiSetTransient, GuiSuggestTitle, GuiShow,       GuiHide};

// ---- The host's run loop calling back ---------------------------------------------------------

void OnTimer(const clap_plugin_t* plugin, clap_id timer)
{
  const FloatMode mode;
  if (IPlugClap* plug = Plug(plugin)) plug->OnTimer(timer);
}

void OnFd(const clap_plugin_t* plugin, int fd, uint32_t)
{
  const FloatMode mode;
  if (IPlugClap* plug = Plug(plugin)) plug->OnFd(fd);
}

constexpr clap_plugin_timer_support_t kTimer = {OnTimer};
constexpr clap_plugin_posix_fd_support_t kFd = {OnFd};

const void* GetExtension(const clap_plugin_t* plugin, const char* id)
{
  const FloatMode mode;
  if (!Plug(plugin) || !id) return nullptr;
  const struct
  {
    const char* id;
    const void* table;
  } extensions[] = {{CLAP_EXT_AUDIO_PORTS, &kAudioPorts},
                    {CLAP_EXT_PARAMS, &kParams},
                    {CLAP_EXT_STATE, &kState},
                    {CLAP_EXT_LATENCY, &kLatency},
                    {CLAP_EXT_GUI, &kGui},
                    {CLAP_EXT_TIMER_SUPPORT, &kTimer},
                    {CLAP_EXT_POSIX_FD_SUPPORT, &kFd}};
  for (const auto& extension : extensions)
    if (std::strcmp(id, extension.id) == 0) return extension.table;
  return nullptr;
}

} // namespace

void FillClapObject(clap_plugin_t& object, const clap_plugin_descriptor_t* descriptor,
                    IPlugClap* plug)
{
  object.desc = descriptor;
  object.plugin_data = plug;
  object.init = Init;
  object.destroy = Destroy;
  object.activate = Activate;
  object.deactivate = Deactivate;
  object.start_processing = StartProcessing;
  object.stop_processing = StopProcessing;
  object.reset = Reset;
  object.process = Process;
  object.get_extension = GetExtension;
  object.on_main_thread = OnMainThread;
}

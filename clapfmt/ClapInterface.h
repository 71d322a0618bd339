// Declarations of the CLAP plug-in interface this plug-in and its test host
// use: the entry, the plug-in factory, the plug-in and host objects, audio
// processing with its events and streams, and the extensions both sides
// speak. Plain C layouts with natural alignment on x86-64 Linux and Windows;
// the static_asserts pin every size and the offsets a mistake would move.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C"
{

  typedef uint32_t clap_id;
  constexpr clap_id CLAP_INVALID_ID = 0xFFFFFFFFu;
  constexpr size_t CLAP_NAME_SIZE = 256;
  constexpr size_t CLAP_PATH_SIZE = 1024;

  struct clap_version_t
  {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
  };
  constexpr clap_version_t kClapVersion = {1, 2, 10};

  struct clap_plugin_t;
  struct clap_host_t;

  // ---- Entry and factory ------------------------------------------------------

  struct clap_plugin_entry_t
  {
    clap_version_t clap_version;
    bool (*init)(const char* plugin_path);
    void (*deinit)();
    const void* (*get_factory)(const char* factory_id);
  };

  struct clap_plugin_descriptor_t
  {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features;
  };

  struct clap_plugin_factory_t
  {
    uint32_t (*get_plugin_count)(const clap_plugin_factory_t* factory);
    const clap_plugin_descriptor_t* (*get_plugin_descriptor)(const clap_plugin_factory_t* factory,
                                                             uint32_t index);
    const clap_plugin_t* (*create_plugin)(const clap_plugin_factory_t* factory,
                                          const clap_host_t* host, const char* plugin_id);
  };
  constexpr const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

  // ---- Events -----------------------------------------------------------------

  struct clap_event_header_t
  {
    uint32_t size;
    uint32_t time;
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
  };
  constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

  enum : uint16_t
  {
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_MOD = 6,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
  };

  struct clap_event_param_value_t
  {
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
  };

  struct clap_event_param_gesture_t
  {
    clap_event_header_t header;
    clap_id param_id;
  };

  struct clap_input_events_t
  {
    void* ctx;
    uint32_t (*size)(const clap_input_events_t* list);
    const clap_event_header_t* (*get)(const clap_input_events_t* list, uint32_t index);
  };

  struct clap_output_events_t
  {
    void* ctx;
    bool (*try_push)(const clap_output_events_t* list, const clap_event_header_t* event);
  };

  // ---- Processing ---------------------------------------------------------------

  struct clap_audio_buffer_t
  {
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    uint64_t constant_mask;
  };

  struct clap_event_transport_t;

  struct clap_process_t
  {
    int64_t steady_time;
    uint32_t frames_count;
    const clap_event_transport_t* transport;
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
  };

  typedef int32_t clap_process_status;
  enum : int32_t
  {
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
  };

  // ---- The plug-in and the host -------------------------------------------------

  struct clap_plugin_t
  {
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool (*init)(const clap_plugin_t* plugin);
    void (*destroy)(const clap_plugin_t* plugin);
    bool (*activate)(const clap_plugin_t* plugin, double sample_rate, uint32_t min_frames_count,
                     uint32_t max_frames_count);
    void (*deactivate)(const clap_plugin_t* plugin);
    bool (*start_processing)(const clap_plugin_t* plugin);
    void (*stop_processing)(const clap_plugin_t* plugin);
    void (*reset)(const clap_plugin_t* plugin);
    clap_process_status (*process)(const clap_plugin_t* plugin, const clap_process_t* process);
    const void* (*get_extension)(const clap_plugin_t* plugin, const char* id);
    void (*on_main_thread)(const clap_plugin_t* plugin);
  };

  struct clap_host_t
  {
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension)(const clap_host_t* host, const char* extension_id);
    void (*request_restart)(const clap_host_t* host);
    void (*request_process)(const clap_host_t* host);
    void (*request_callback)(const clap_host_t* host);
  };

  // ---- Streams --------------------------------------------------------------------

  struct clap_istream_t
  {
    void* ctx;
    int64_t (*read)(const clap_istream_t* stream, void* buffer, uint64_t size);
  };

  struct clap_ostream_t
  {
    void* ctx;
    int64_t (*write)(const clap_ostream_t* stream, const void* buffer, uint64_t size);
  };

  // ---- Audio ports ----------------------------------------------------------------

  constexpr const char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
  constexpr const char CLAP_PORT_STEREO[] = "stereo";
  enum : uint32_t
  {
    CLAP_AUDIO_PORT_IS_MAIN = 0x1,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 0x2,
  };

  struct clap_audio_port_info_t
  {
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    clap_id in_place_pair;
  };

  struct clap_plugin_audio_ports_t
  {
    uint32_t (*count)(const clap_plugin_t* plugin, bool is_input);
    bool (*get)(const clap_plugin_t* plugin, uint32_t index, bool is_input,
                clap_audio_port_info_t* info);
  };

  // ---- Parameters -------------------------------------------------------------------

  constexpr const char CLAP_EXT_PARAMS[] = "clap.params";
  enum : uint32_t
  {
    CLAP_PARAM_IS_STEPPED = 0x1,
    CLAP_PARAM_IS_AUTOMATABLE = 0x20,
    CLAP_PARAM_IS_ENUM = 0x10000,
  };
  enum : uint32_t
  {
    CLAP_PARAM_RESCAN_VALUES = 0x1,
  };

  struct clap_param_info_t
  {
    clap_id id;
    uint32_t flags;
    void* cookie;
    char name[CLAP_NAME_SIZE];
    char module[CLAP_PATH_SIZE];
    double min_value;
    double max_value;
    double default_value;
  };

  struct clap_plugin_params_t
  {
    uint32_t (*count)(const clap_plugin_t* plugin);
    bool (*get_info)(const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* info);
    bool (*get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);
    bool (*value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value,
                          char* out_buffer, uint32_t out_buffer_capacity);
    bool (*text_to_value)(const clap_plugin_t* plugin, clap_id param_id, const char* text,
                          double* out_value);
    void (*flush)(const clap_plugin_t* plugin, const clap_input_events_t* in,
                  const clap_output_events_t* out);
  };

  struct clap_host_params_t
  {
    void (*rescan)(const clap_host_t* host, uint32_t flags);
    void (*clear)(const clap_host_t* host, clap_id param_id, uint32_t flags);
    void (*request_flush)(const clap_host_t* host);
  };

  // ---- State ----------------------------------------------------------------------------

  constexpr const char CLAP_EXT_STATE[] = "clap.state";

  struct clap_plugin_state_t
  {
    bool (*save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (*load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
  };

  // ---- Latency ----------------------------------------------------------------------------

  constexpr const char CLAP_EXT_LATENCY[] = "clap.latency";

  struct clap_plugin_latency_t
  {
    uint32_t (*get)(const clap_plugin_t* plugin);
  };

  // ---- GUI ----------------------------------------------------------------------------------

  constexpr const char CLAP_EXT_GUI[] = "clap.gui";
  constexpr const char CLAP_WINDOW_API_X11[] = "x11";
  constexpr const char CLAP_WINDOW_API_WIN32[] = "win32";

  struct clap_window_t
  {
    const char* api;
    union
    {
      void* cocoa;
      unsigned long x11; // 4 bytes on Windows: read win32 or ptr there
      void* win32;
      void* ptr;
    };
  };

  struct clap_gui_resize_hints_t
  {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
  };

  struct clap_plugin_gui_t
  {
    bool (*is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (*create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (*destroy)(const clap_plugin_t* plugin);
    bool (*set_scale)(const clap_plugin_t* plugin, double scale);
    bool (*get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*can_resize)(const clap_plugin_t* plugin);
    bool (*get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    bool (*adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    bool (*set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
    bool (*set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
    void (*suggest_title)(const clap_plugin_t* plugin, const char* title);
    bool (*show)(const clap_plugin_t* plugin);
    bool (*hide)(const clap_plugin_t* plugin);
  };

  // ---- Timer, file descriptors, thread check ----------------------------------------------

  constexpr const char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
  constexpr const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";
  constexpr const char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";
  enum : uint32_t
  {
    CLAP_POSIX_FD_READ = 0x1,
    CLAP_POSIX_FD_WRITE = 0x2,
    CLAP_POSIX_FD_ERROR = 0x4,
  };

  struct clap_plugin_timer_support_t
  {
    void (*on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
  };

  struct clap_host_timer_support_t
  {
    bool (*register_timer)(const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer)(const clap_host_t* host, clap_id timer_id);
  };

  struct clap_plugin_posix_fd_support_t
  {
    void (*on_fd)(const clap_plugin_t* plugin, int fd, uint32_t flags);
  };

  struct clap_host_posix_fd_support_t
  {
    bool (*register_fd)(const clap_host_t* host, int fd, uint32_t flags);
    bool (*modify_fd)(const clap_host_t* host, int fd, uint32_t flags);
    bool (*unregister_fd)(const clap_host_t* host, int fd);
  };

  struct clap_host_thread_check_t
  {
    bool (*is_main_thread)(const clap_host_t* host);
    bool (*is_audio_thread)(const clap_host_t* host);
  };

} // extern "C"

// ---- Layout checks (measured with g++ and MinGW-w64 g++) --------------------------------

static_assert(sizeof(clap_version_t) == 12 && alignof(clap_version_t) == 4);
static_assert(sizeof(clap_plugin_entry_t) == 40 && offsetof(clap_plugin_entry_t, init) == 16 &&
              offsetof(clap_plugin_entry_t, get_factory) == 32);
static_assert(sizeof(clap_plugin_factory_t) == 24 &&
              offsetof(clap_plugin_factory_t, create_plugin) == 16);
static_assert(sizeof(clap_plugin_descriptor_t) == 88 &&
              offsetof(clap_plugin_descriptor_t, id) == 16 &&
              offsetof(clap_plugin_descriptor_t, version) == 64 &&
              offsetof(clap_plugin_descriptor_t, features) == 80);
static_assert(sizeof(clap_plugin_t) == 96 && offsetof(clap_plugin_t, init) == 16 &&
              offsetof(clap_plugin_t, process) == 72 &&
              offsetof(clap_plugin_t, on_main_thread) == 88);
static_assert(sizeof(clap_host_t) == 88 && offsetof(clap_host_t, host_data) == 16 &&
              offsetof(clap_host_t, get_extension) == 56 &&
              offsetof(clap_host_t, request_callback) == 80);
static_assert(sizeof(clap_process_t) == 64 && offsetof(clap_process_t, frames_count) == 8 &&
              offsetof(clap_process_t, transport) == 16 &&
              offsetof(clap_process_t, audio_inputs_count) == 40 &&
              offsetof(clap_process_t, audio_outputs_count) == 44 &&
              offsetof(clap_process_t, in_events) == 48 &&
              offsetof(clap_process_t, out_events) == 56);
static_assert(sizeof(clap_audio_buffer_t) == 32 &&
              offsetof(clap_audio_buffer_t, channel_count) == 16 &&
              offsetof(clap_audio_buffer_t, constant_mask) == 24);
static_assert(sizeof(clap_event_header_t) == 16 && alignof(clap_event_header_t) == 4 &&
              offsetof(clap_event_header_t, time) == 4 &&
              offsetof(clap_event_header_t, space_id) == 8 &&
              offsetof(clap_event_header_t, type) == 10 &&
              offsetof(clap_event_header_t, flags) == 12);
static_assert(sizeof(clap_event_param_value_t) == 56 &&
              offsetof(clap_event_param_value_t, param_id) == 16 &&
              offsetof(clap_event_param_value_t, cookie) == 24 &&
              offsetof(clap_event_param_value_t, note_id) == 32 &&
              offsetof(clap_event_param_value_t, port_index) == 36 &&
              offsetof(clap_event_param_value_t, key) == 40 &&
              offsetof(clap_event_param_value_t, value) == 48);
static_assert(sizeof(clap_event_param_gesture_t) == 20 && alignof(clap_event_param_gesture_t) == 4);
static_assert(sizeof(clap_input_events_t) == 24 && sizeof(clap_output_events_t) == 16);
static_assert(sizeof(clap_istream_t) == 16 && sizeof(clap_ostream_t) == 16);
static_assert(sizeof(clap_audio_port_info_t) == 288 &&
              offsetof(clap_audio_port_info_t, flags) == 260 &&
              offsetof(clap_audio_port_info_t, channel_count) == 264 &&
              offsetof(clap_audio_port_info_t, port_type) == 272 &&
              offsetof(clap_audio_port_info_t, in_place_pair) == 280);
static_assert(sizeof(clap_plugin_audio_ports_t) == 16);
static_assert(sizeof(clap_param_info_t) == 1320 && offsetof(clap_param_info_t, cookie) == 8 &&
              offsetof(clap_param_info_t, name) == 16 &&
              offsetof(clap_param_info_t, module) == 272 &&
              offsetof(clap_param_info_t, min_value) == 1296 &&
              offsetof(clap_param_info_t, default_value) == 1312);
static_assert(sizeof(clap_plugin_params_t) == 48 && sizeof(clap_host_params_t) == 24);
static_assert(sizeof(clap_plugin_state_t) == 16 && sizeof(clap_plugin_latency_t) == 8);
static_assert(sizeof(clap_window_t) == 16 && offsetof(clap_window_t, ptr) == 8);
static_assert(sizeof(clap_gui_resize_hints_t) == 12 &&
              offsetof(clap_gui_resize_hints_t, aspect_ratio_width) == 4);
static_assert(sizeof(clap_plugin_gui_t) == 120 && offsetof(clap_plugin_gui_t, set_parent) == 80 &&
              offsetof(clap_plugin_gui_t, hide) == 112);
static_assert(sizeof(clap_plugin_timer_support_t) == 8 && sizeof(clap_host_timer_support_t) == 16);
static_assert(sizeof(clap_plugin_posix_fd_support_t) == 8 &&
              sizeof(clap_host_posix_fd_support_t) == 24);
static_assert(sizeof(clap_host_thread_check_t) == 16);
#if defined(_WIN32)
static_assert(sizeof(unsigned long) == 4);
#else
static_assert(sizeof(unsigned long) == 8);
#endif

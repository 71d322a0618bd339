#pragma once

#include "plug/EqParameterTable.h"

#include <cstdint>

// The plug-in's identity and its ports: stereo audio in and out, then one
// control input per parameter in parameter order. Hosts save sessions by the
// URI and the port symbols, so none of them may ever change.
namespace lv2ports
{

inline constexpr char kPluginUri[] = "https://tarvossa.audio/plugins/orvel-eq";
inline constexpr char kUiUri[] = "https://tarvossa.audio/plugins/orvel-eq#ui";

enum AudioPort : uint32_t
{
  InLeft = 0,
  InRight,
  OutLeft,
  OutRight,
  AudioPortCount
};

inline constexpr uint32_t kFirstControlPort = AudioPortCount;
inline constexpr uint32_t kPortCount = kFirstControlPort + ParamCount;

inline constexpr const char* kAudioSymbols[AudioPortCount] = {"in_left", "in_right", "out_left",
                                                              "out_right"};
inline constexpr const char* kParameterSymbols[ParamCount] = {
    "hpf",       "low_shelf_freq", "low_shelf_level",  "mid1_freq", "mid1_level",
    "mid2_freq", "mid2_level",     "high_shelf_level", "gain",      "oversample"};

constexpr uint32_t ControlPort(int paramIndex)
{
  return kFirstControlPort + uint32_t(paramIndex);
}

// The parameter a port carries; -1 for an audio port or a port we lack.
constexpr int ParameterOfPort(uint32_t port)
{
  return port >= kFirstControlPort && port < kPortCount ? int(port - kFirstControlPort) : -1;
}

} // namespace lv2ports

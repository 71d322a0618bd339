// A VST 2.4 plug-in we did not write, as a peer to check our declarations
// and the host against: the 3-band equalizer of Debian's dpf-plugins-vst.
#pragma once

#include <fstream>
#include <string>

constexpr const char* kPeerPlugin = "/usr/lib/vst/3BandEQ-vst.so";

inline bool PeerPluginInstalled()
{
  return std::ifstream(kPeerPlugin).good();
}

inline std::string PeerPluginMissing()
{
  return std::string("Debian's dpf-plugins-vst is not installed (no ") + kPeerPlugin +
         "); scripts/setup installs it";
}

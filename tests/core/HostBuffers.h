#pragma once

#include <cmath>
#include <vector>

// Sample arrays as a host hands them over: one array per channel and an
// array of their addresses.
template <class Sample>
struct HostBuffers
{
  HostBuffers(int channels, int frames, double fill = 0.0)
    : samples(channels, std::vector<Sample>(frames, static_cast<Sample>(fill)))
  {
    for (auto& channel : samples) pointers.push_back(channel.data());
  }

  // A different tone per channel, so a swapped or shifted channel shows.
  void FillTones()
  {
    for (size_t c = 0; c < samples.size(); ++c)
    {
      for (size_t f = 0; f < samples[c].size(); ++f)
        samples[c][f] = static_cast<Sample>(0.5 * std::sin(0.05 * (c + 1) * f + c));
    }
  }

  Sample** Arrays() { return pointers.data(); }

  std::vector<std::vector<Sample>> samples;
  std::vector<Sample*> pointers;
};

#pragma once

#include <cmath>
#include <vector>

// Sample arrays as a host hands them over: one array per channel and an
// array of their addresses. Not copyable: a copy's table would point into
// the original.
template <class Sample>
struct ChannelBuffers
{
  ChannelBuffers(int channels, int frames, double fill = 0.0)
    : samples(channels, std::vector<Sample>(frames, static_cast<Sample>(fill)))
  {
    PointAtSamples();
  }

  // The values by channel, then frame, in this precision.
  explicit ChannelBuffers(const std::vector<std::vector<double>>& values)
  {
    for (const auto& channel : values) samples.emplace_back(channel.begin(), channel.end());
    PointAtSamples();
  }

  ChannelBuffers(const ChannelBuffers&) = delete;
  ChannelBuffers& operator=(const ChannelBuffers&) = delete;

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

  // The samples by channel, then frame, as doubles.
  std::vector<std::vector<double>> Values() const
  {
    std::vector<std::vector<double>> values;
    for (const auto& channel : samples) values.emplace_back(channel.begin(), channel.end());
    return values;
  }

  std::vector<std::vector<Sample>> samples;
  std::vector<Sample*> pointers;

private:
  void PointAtSamples()
  {
    for (auto& channel : samples) pointers.push_back(channel.data());
  }
};

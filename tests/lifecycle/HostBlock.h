// One stereo block as a host hands it to a plug-in, held in both sample
// precisions, and the three process entries that can run it.
#pragma once

#include "tests/support/ChannelBuffers.h"
#include "tests/support/ProcessEntry.h"

#include <random>
#include <string>
#include <vector>

class VstPlugin;

class HostBlock
{
public:
  static constexpr int kChannels = 2;

  explicit HostBlock(int frames);
  HostBlock(const HostBlock&) = delete;
  HostBlock& operator=(const HostBlock&) = delete;

  int Frames() const { return frames; }

  // Sets the sample in both precisions (the float one rounded).
  void SetInput(int channel, int frame, double value);
  double Input(int channel, int frame, ProcessEntry entry) const;
  // Uniform noise in -1..1 on both channels.
  void FillNoise(std::mt19937& rng);
  void FillSilence();

  // Runs the block through the entry. The accumulating entry adds to
  // outputs that are cleared first, so every entry leaves the plug-in's
  // result alone in the outputs. False when the plug-in lacks the entry.
  bool Run(VstPlugin& plugin, ProcessEntry entry);
  // The output of the last run.
  double Output(int channel, int frame) const;
  bool OutputFinite() const;

private:
  template <typename Sample>
  struct Planar
  {
    ChannelBuffers<Sample> in, out;
    explicit Planar(int length) : in(kChannels, length), out(kChannels, length) {}
  };

  int frames;
  Planar<float> single;
  Planar<double> twice;
  ProcessEntry last = ProcessEntry::Replacing;
};

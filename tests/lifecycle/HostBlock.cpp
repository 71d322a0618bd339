#include "tests/lifecycle/HostBlock.h"

#include "host/VstPlugin.h"

#include <algorithm>
#include <cmath>

std::string NameOf(ProcessEntry entry)
{
  switch (entry)
  {
    case ProcessEntry::Accumulating: return "process";
    case ProcessEntry::Replacing: return "processReplacing";
    case ProcessEntry::DoubleReplacing: return "processDoubleReplacing";
  }
  return "?";
}

template <typename Sample>
HostBlock::Planar<Sample>::Planar(int frames)
{
  for (int c = 0; c < kChannels; ++c)
  {
    in[c].assign(std::size_t(frames), Sample(0));
    out[c].assign(std::size_t(frames), Sample(0));
    inPointers[c] = in[c].data();
    outPointers[c] = out[c].data();
  }
}

HostBlock::HostBlock(int length) : frames(length), single(length), twice(length) {}

void HostBlock::SetInput(int channel, int frame, double value)
{
  twice.in[channel][std::size_t(frame)] = value;
  single.in[channel][std::size_t(frame)] = static_cast<float>(value);
}

double HostBlock::Input(int channel, int frame, ProcessEntry entry) const
{
  if (entry == ProcessEntry::DoubleReplacing) return twice.in[channel][std::size_t(frame)];
  return single.in[channel][std::size_t(frame)];
}

void HostBlock::FillNoise(std::mt19937& rng)
{
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (int c = 0; c < kChannels; ++c)
    for (int i = 0; i < frames; ++i) SetInput(c, i, noise(rng));
}

void HostBlock::FillSilence()
{
  for (int c = 0; c < kChannels; ++c)
    for (int i = 0; i < frames; ++i) SetInput(c, i, 0.0);
}

bool HostBlock::Run(VstPlugin& plugin, ProcessEntry entry)
{
  last = entry;
  switch (entry)
  {
    case ProcessEntry::Accumulating:
      for (auto& channel : single.out) std::fill(channel.begin(), channel.end(), 0.0f);
      return plugin.Process(single.inPointers, single.outPointers, frames);
    case ProcessEntry::Replacing:
      return plugin.ProcessReplacing(single.inPointers, single.outPointers, frames);
    case ProcessEntry::DoubleReplacing:
      return plugin.ProcessDoubleReplacing(twice.inPointers, twice.outPointers, frames);
  }
  return false;
}

double HostBlock::Output(int channel, int frame) const
{
  if (last == ProcessEntry::DoubleReplacing) return twice.out[channel][std::size_t(frame)];
  return single.out[channel][std::size_t(frame)];
}

bool HostBlock::OutputFinite() const
{
  for (int c = 0; c < kChannels; ++c)
    for (int i = 0; i < frames; ++i)
      if (!std::isfinite(Output(c, i))) return false;
  return true;
}

#include "tests/lifecycle/HostBlock.h"

#include "host/VstPlugin.h"

#include <algorithm>
#include <cmath>

HostBlock::HostBlock(int length) : frames(length), single(length), twice(length) {}

void HostBlock::SetInput(int channel, int frame, double value)
{
  twice.in.samples[channel][std::size_t(frame)] = value;
  single.in.samples[channel][std::size_t(frame)] = static_cast<float>(value);
}

double HostBlock::Input(int channel, int frame, ProcessEntry entry) const
{
  if (entry == ProcessEntry::Double) return twice.in.samples[channel][std::size_t(frame)];
  return single.in.samples[channel][std::size_t(frame)];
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
    case ProcessEntry::Adding:
      for (auto& channel : single.out.samples) std::fill(channel.begin(), channel.end(), 0.0f);
      return plugin.Process(single.in.Arrays(), single.out.Arrays(), frames);
    case ProcessEntry::Replacing:
      return plugin.ProcessReplacing(single.in.Arrays(), single.out.Arrays(), frames);
    case ProcessEntry::Double:
      return plugin.ProcessDoubleReplacing(twice.in.Arrays(), twice.out.Arrays(), frames);
  }
  return false;
}

double HostBlock::Output(int channel, int frame) const
{
  if (last == ProcessEntry::Double) return twice.out.samples[channel][std::size_t(frame)];
  return single.out.samples[channel][std::size_t(frame)];
}

bool HostBlock::OutputFinite() const
{
  for (int c = 0; c < kChannels; ++c)
    for (int i = 0; i < frames; ++i)
      if (!std::isfinite(Output(c, i))) return false;
  return true;
}

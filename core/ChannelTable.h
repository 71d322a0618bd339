#pragma once

#include <new>

#include "core/HeapBuffer.h"
#include "core/OutputChannel.h"
#include "core/PtrArray.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The plug-in's input and output tables: each channel owns a table slot that
// points either at the host's block or at the channel's own scratch block.
// Written once for both kinds of channel.
namespace ChannelTable
{

template <class Channel>
double* ScratchOf(Channel& channel)
{
  return static_cast<double*>(channel.scratch.Data());
}

template <class Channel>
bool IsConnected(const PtrArray<Channel>& channels, int index)
{
  const Channel* channel = channels.Get(index);
  return channel && channel->connected;
}

template <class Channel>
bool AnyConnected(const PtrArray<Channel>& channels)
{
  for (int i = 0; i < channels.Size(); ++i)
  {
    if (channels.Get(i)->connected) return true;
  }
  return false;
}

// One past the last channel of first..first + count that exists.
template <class Channel>
int RangeEnd(const PtrArray<Channel>& channels, int first, int count)
{
  return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(first) + count, channels.Size()));
}

// True when some channel's connection changed.
template <class Channel>
bool Connect(PtrArray<Channel>& channels, int first, int count, bool connected)
{
  bool changed = false;
  const int end = RangeEnd(channels, first, count);
  for (int i = std::max(first, 0); i < end; ++i)
  {
    Channel* channel = channels.Get(i);
    changed = changed || channel->connected != connected;
    channel->connected = connected;
    if (!connected) *channel->slot = ScratchOf(*channel);
  }
  return changed;
}

template <class Channel>
bool ResizeScratch(PtrArray<Channel>& channels, size_t bytes)
{
  for (int i = 0; i < channels.Size(); ++i)
  {
    if (!channels.Get(i)->scratch.Resize(bytes, true)) return false;
  }
  return true;
}

template <class Channel>
void ZeroScratch(PtrArray<Channel>& channels)
{
  for (int i = 0; i < channels.Size(); ++i)
  {
    HeapBuffer& scratch = channels.Get(i)->scratch;
    if (scratch.Size()) std::memset(scratch.Data(), 0, scratch.Size());
  }
}

template <class Channel>
void PointAtScratch(PtrArray<Channel>& channels)
{
  for (int i = 0; i < channels.Size(); ++i)
  {
    Channel* channel = channels.Get(i);
    *channel->slot = ScratchOf(*channel);
  }
}

template <class Sample>
void SilenceConnectedOutputs(const PtrArray<OutputChannel>& channels, Sample** hostOutputs,
                             int frames)
{
  int host = 0;
  for (int i = 0; i < channels.Size(); ++i)
  {
    if (channels.Get(i)->connected) std::fill_n(hostOutputs[host++], frames, Sample(0));
  }
}

// False when the table or a channel could not be made.
template <class Channel>
bool SizeTable(HeapBuffer& table, int entries, PtrArray<Channel>& channels)
{
  if (!table.Resize(static_cast<size_t>(entries) * sizeof(double*))) return false;
  double** slots = static_cast<double**>(table.Data());
  for (int i = 0; i < entries; ++i)
  {
    Channel* channel = new (std::nothrow) Channel();
    if (!channel) return false;
    channel->slot = &slots[i];
    *channel->slot = nullptr;
    if (!channels.Add(channel))
    {
      delete channel;
      return false;
    }
  }
  return true;
}

} // namespace ChannelTable

#pragma once

#include "host/VstPlugin.h"
#include "plug/velmarra.h"
#include "tests/plug/PlainChain.h"
#include "tests/support/ProcessEntry.h"

#include <memory>
#include <vector>

// Samples by channel, then frame.
using Channels = std::vector<std::vector<double>>;

// A velmarra driven through its effect record by the host library: opened,
// given a rate and a block size, switched on.
class HostedChain
{
public:
  // What a replacing entry finds in the outputs before the call, so that a
  // channel it never writes shows; the adding entry starts from kAddingBase.
  static constexpr double kUntouched = 7.0;
  static constexpr float kAddingBase = 0.25f;

  explicit HostedChain(double sampleRate = 44100.0, int blockSize = 1024);

  AEffect* Effect() const { return &plugin->Effect(); }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  // Exact plain values for all ten parameters, through a program chunk.
  void Load(const ChainSettings& settings);
  // The host's channel counts, announced by effSetSpeakerArrangement.
  void Arrange(int inputs, int outputs);
  // One call of the entry over the whole input; one host array per input
  // channel given and per output wanted.
  Channels Process(ProcessEntry entry, const Channels& input, int outputs = 2);

private:
  std::unique_ptr<VstPlugin> plugin;
};

// What the entry should deliver for this input, by the plain chain: float
// entries see the input rounded to float and round the result, the adding
// entry adds it onto kAddingBase. One input channel runs as mono.
Channels Expected(PlainChain& chain, ProcessEntry entry, const Channels& input);

// Two tones with a spike beyond -1..1 now and then and a tiny value (down to
// subnormal) now and then, different in each channel.
Channels TestSignal(int frames, int channels = 2);

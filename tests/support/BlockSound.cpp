#include "tests/support/BlockSound.h"

#include "tests/support/ChannelBuffers.h"
#include "tests/support/DoubleBits.h"

namespace
{
constexpr int kFrames = 256;
} // namespace

std::vector<uint64_t> BlockSound(VstPlugin& plug)
{
  ChannelBuffers<double> in(2, kFrames), out(2, kFrames);
  in.FillTones();
  std::vector<uint64_t> sound;
  if (!plug.ProcessDoubleReplacing(in.Arrays(), out.Arrays(), kFrames)) return sound;
  for (const auto& channel : out.samples)
    for (double sample : channel) sound.push_back(Bits(sample));
  return sound;
}

#include "host/BlockRenderer.h"

#include "host/HostedPlugin.h"

#include <algorithm>

template <typename Sample>
void BlockRenderer::Planar<Sample>::Allocate(int inputCount, int outputCount, int frames)
{
  // A record may claim a negative channel count; it then gets none.
  inputs.assign(std::size_t(std::max(inputCount, 0)), std::vector<Sample>(std::size_t(frames)));
  outputs.assign(std::size_t(std::max(outputCount, 0)), std::vector<Sample>(std::size_t(frames)));
  inputPointers.clear();
  outputPointers.clear();
  for (auto& channel : inputs) inputPointers.push_back(channel.data());
  for (auto& channel : outputs) outputPointers.push_back(channel.data());
}

template <typename Sample>
void BlockRenderer::Planar<Sample>::Deinterleave(const double* input, int inputChannels, int frames)
{
  for (std::size_t c = 0; c < inputs.size(); ++c)
  {
    Sample* channel = inputs[c].data();
    if (inputChannels <= 0)
    {
      std::fill(channel, channel + frames, Sample(0));
      continue;
    }
    const double* source = input + c % std::size_t(inputChannels);
    for (int i = 0; i < frames; ++i)
      channel[i] = Sample(source[std::size_t(i) * std::size_t(inputChannels)]);
  }
}

template <typename Sample>
void BlockRenderer::Planar<Sample>::Interleave(double* output, int frames) const
{
  std::size_t stride = outputs.size();
  for (std::size_t c = 0; c < stride; ++c)
  {
    const Sample* channel = outputs[c].data();
    for (int i = 0; i < frames; ++i) output[std::size_t(i) * stride + c] = double(channel[i]);
  }
}

template <typename Sample>
void BlockRenderer::Planar<Sample>::ClearOutputs(int frames)
{
  for (auto& channel : outputs) std::fill(channel.begin(), channel.begin() + frames, Sample(0));
}

BlockRenderer::BlockRenderer(HostedPlugin& hosted, int largestBlock, Precision samplePrecision)
  : plugin(hosted), blockSize(std::max(largestBlock, 1)), precision(samplePrecision)
{
  if (precision == Precision::Single)
    singleBuffers.Allocate(plugin.InputCount(), plugin.OutputCount(), blockSize);
  else
    doubleBuffers.Allocate(plugin.InputCount(), plugin.OutputCount(), blockSize);
}

bool BlockRenderer::Supported() const
{
  return precision == Precision::Double ? plugin.ProcessesDoubles() : plugin.ProcessesFloats();
}

int BlockRenderer::OutputChannels() const
{
  return plugin.OutputCount();
}

bool BlockRenderer::Render(const double* input, int inputChannels, double* output,
                           std::size_t frames)
{
  if (!Supported()) return false;
  std::size_t outputStride = std::size_t(OutputChannels());
  for (std::size_t done = 0; done < frames;)
  {
    int block = int(std::min<std::size_t>(std::size_t(blockSize), frames - done));
    RenderBlock(input + done * std::size_t(std::max(inputChannels, 0)), inputChannels,
                output + done * outputStride, block);
    done += std::size_t(block);
  }
  return true;
}

void BlockRenderer::RenderBlock(const double* input, int inputChannels, double* output, int frames)
{
  if (precision == Precision::Double)
  {
    doubleBuffers.Deinterleave(input, inputChannels, frames);
    plugin.ProcessDouble(doubleBuffers.inputPointers.data(), doubleBuffers.outputPointers.data(),
                         frames);
    doubleBuffers.Interleave(output, frames);
  }
  else
  {
    singleBuffers.Deinterleave(input, inputChannels, frames);
    plugin.ProcessFloat(singleBuffers.inputPointers.data(), singleBuffers.outputPointers.data(),
                        frames);
    singleBuffers.Interleave(output, frames);
  }
}

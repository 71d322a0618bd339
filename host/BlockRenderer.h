// Runs interleaved audio through a plug-in in blocks no longer than the
// block size it was told, on its 32-bit or 64-bit path.
#pragma once

#include <cstddef>
#include <vector>

class HostedPlugin;

enum class Precision
{
  Single,
  Double
};

class BlockRenderer
{
public:
  BlockRenderer(HostedPlugin& plugin, int blockSize, Precision precision);

  // False when the plug-in offers no entry for the precision.
  bool Supported() const;
  int OutputChannels() const;

  // Input has inputChannels values per frame; the plug-in's inputs take the
  // channels in turn, so a mono input feeds every input of a stereo effect.
  // Output has OutputChannels() values per frame.
  bool Render(const double* input, int inputChannels, double* output, std::size_t frames);

private:
  template <typename Sample>
  struct Planar
  {
    std::vector<std::vector<Sample>> inputs, outputs;
    std::vector<Sample*> inputPointers, outputPointers;
    void Allocate(int inputCount, int outputCount, int frames);
    void Deinterleave(const double* input, int inputChannels, int frames);
    void Interleave(double* output, int frames) const;
    void ClearOutputs(int frames);
  };

  void RenderBlock(const double* input, int inputChannels, double* output, int frames);

  HostedPlugin& plugin;
  int blockSize;
  Precision precision;
  Planar<float> singleBuffers;
  Planar<double> doubleBuffers;
};

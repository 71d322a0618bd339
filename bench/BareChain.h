#pragma once

#include "plug/velmarra.h"

#include <array>

// Plain values of the ten parameters, in parameter order.
using BenchSettings = std::array<double, ParamCount>;

// The equalizer's per-frame arithmetic as one loop over plain arrays of
// coefficients and histories, with the plug-in's flushes in the plug-in's
// order and nothing around it: no channel tables, no lock, no block pieces,
// no conversion pass. What the plug-in costs beyond this is its framework.
class BareChain
{
public:
  // Coefficients of one section, and its history for one channel.
  struct Coefficients
  {
    double b0, b1, b2, a1, a2;
  };
  struct History
  {
    double x1, x2, y1, y2;
  };

  // The sine term of the yardstick is the C library's; the plug-in's own
  // correctly rounded one serves to check that both compute the same.
  enum class Sine
  {
    CLibrary,
    Own
  };

  // The sections as velmarra designs them for these values at this rate.
  BareChain(const BenchSettings& settings, double sampleRate, Sine sine = Sine::CLibrary);

  void Process(double** inputs, double** outputs, int channels, int frames);
  // Converts each sample to double on the way in and back on the way out.
  void Process(float** inputs, float** outputs, int channels, int frames);

private:
  enum Section
  {
    In,
    Out,
    Hpf,
    LowShelf,
    Mid1,
    Mid2,
    HighShelf,
    SectionCount
  };

  void Design(Section section, FilterKind kind, int rate, double freq, double q, double slope,
              double gainDb);
  template <class Sample, int Channels, Sine kSine>
  void Loop(Sample** inputs, Sample** outputs, int frames);
  template <class Sample>
  void Dispatch(Sample** inputs, Sample** outputs, int channels, int frames);

  Coefficients coefficients[SectionCount] = {};
  History history[SectionCount][2] = {};
  bool runs[SectionCount] = {};
  double amounts[SectionCount] = {};
  double gainLinear = 1;
  double outputAmount = 0.01;
  Sine sine;
};

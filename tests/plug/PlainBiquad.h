#pragma once

#include <complex>

// The responses the equalizer uses.
enum class BiquadShape
{
  LowPass,
  HighPass,
  Peak,
  LowShelf,
  HighShelf
};

// A cookbook biquad written for the tests alone, in direct form I with a left
// and a right history; what goes in and what comes out is flushed.
class PlainBiquad
{
public:
  // w0 in radians per sample; the gain is used by the peak and the shelves.
  void Design(BiquadShape shape, double w0, double q, double gainDb = 0);
  double Step(int channel, double x);
  // The transfer function at z.
  std::complex<double> Response(std::complex<double> z) const;

private:
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
};

// Only normal numbers pass; zeros, subnormals, infinities and NaN become +0.
double Flushed(double v);

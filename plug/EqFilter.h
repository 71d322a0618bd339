#pragma once

#include <cstdint>
#include <cstring>

// Response kinds of the audio-equaliser cookbook biquad.
enum class FilterKind : int32_t
{
  LowPass = 0,
  HighPass = 1,
  BandPassSkirt = 2, // peak gain equals Q
  BandPassPeak = 3,  // 0 dB peak gain
  Notch = 4,
  AllPass = 5,
  Peaking = 6,
  LowShelf = 7,
  HighShelf = 8,
};

// One second-order section (direct form I) with a left and a right history,
// so one object filters a stereo pair. The owner writes the design fields and
// then calls Compute; processing reads only the coefficients and the history.
class EqFilter
{
public:
  EqFilter();

  // Derives amp, w0, sinW0, cosW0, alpha and the normalised coefficients.
  void Compute();
  // Takes q from a shelf slope S at the current kind and gain, then Computes.
  void SetSlope(double s);

  void ProcessMono(double& sample);
  void ProcessStereo(double& left, double& right);

  // Zero, subnormal and non-finite values become +0, so a history never holds
  // a value that is slow to compute with or that would stick for ever.
  static double Flush(double value);

  // Design.
  FilterKind kind;
  double q;
  double slope;
  double freq;
  double gainDb;
  int32_t sampleRate;
  // Derived by Compute.
  double amp;
  double w0, sinW0, cosW0, alpha;
  double a0, a1, a2, b0, b1, b2;
  // History: last and second-last input and output per channel.
  double x1L, x2L, x1R, x2R;
  double y1L, y2L, y1R, y2R;

private:
  double Step(double x, double& x1, double& x2, double& y1, double& y2) const;
};

// The per-sample paths live here so the signal chain can inline them.

inline double EqFilter::Flush(double value)
{
  constexpr uint64_t kExponentMask = 0x7FF0000000000000u;
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t exponent = bits & kExponentMask;
  return (exponent == 0 || exponent == kExponentMask) ? 0.0 : value;
}

// x is already flushed. The history goes through locals and is written back once.
inline double EqFilter::Step(double x, double& x1, double& x2, double& y1, double& y2) const
{
  const double lastIn = x1;
  const double lastOut = y1;
  const double y = Flush(b0 * x + b1 * lastIn + b2 * x2 - a1 * lastOut - a2 * y2);
  x2 = lastIn;
  x1 = x;
  y2 = lastOut;
  y1 = y;
  return y;
}

inline void EqFilter::ProcessMono(double& sample)
{
  sample = Step(Flush(sample), x1L, x2L, y1L, y2L);
}

inline void EqFilter::ProcessStereo(double& left, double& right)
{
  const double inLeft = Flush(left);
  const double inRight = Flush(right);
  const double outLeft = Step(inLeft, x1L, x2L, y1L, y2L);
  const double outRight = Step(inRight, x1R, x2R, y1R, y2R);
  left = outLeft;
  right = outRight;
}

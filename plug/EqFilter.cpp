#include "plug/EqFilter.h"
#include "math/CrMath.h"

#include <cmath>

namespace
{

constexpr double kTwoPi = 6.283185307179586;
// Past half the rate the cookbook's sine turns negative and the section
// unstable, so a design there (a fixed band at a low host rate) is made just
// below it instead.
constexpr double kHighestW0 = 0.9 * 3.141592653589793;
// ln(10)/20 and ln(10)/40: exp(g * these) is 10^(g/20) and 10^(g/40).
constexpr double kLn10Over20 = 0.1151292546497023;
constexpr double kLn10Over40 = 0.05756462732485115;

struct RawCoefficients
{
  double b0, b1, b2, a0, a1, a2;
};

// The cookbook's A: the peak and shelves take 10^(g/40), the band-passes,
// notch and all-pass 10^(g/20) (which none of their coefficients use).
double AmplitudeFor(FilterKind kind, double gainDb)
{
  switch (kind)
  {
    case FilterKind::LowPass:
    case FilterKind::HighPass: return 1;
    case FilterKind::Peaking:
    case FilterKind::LowShelf:
    case FilterKind::HighShelf: return crmath::Exp(gainDb * kLn10Over40);
    default: // band-passes, notch, all-pass
      return crmath::Exp(gainDb * kLn10Over20);
  }
}

// Cookbook shelves; t is 2·√A·α.
RawCoefficients LowShelf(double A, double c, double t)
{
  return {A * ((A + 1) - (A - 1) * c + t), 2 * A * ((A - 1) - (A + 1) * c),
          A * ((A + 1) - (A - 1) * c - t), (A + 1) + (A - 1) * c + t,
          -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - t};
}

RawCoefficients HighShelf(double A, double c, double t)
{
  return {A * ((A + 1) + (A - 1) * c + t), -2 * A * ((A - 1) + (A + 1) * c),
          A * ((A + 1) + (A - 1) * c - t), (A + 1) - (A - 1) * c + t,
          2 * ((A - 1) - (A + 1) * c),     (A + 1) - (A - 1) * c - t};
}

// Audio-equaliser cookbook coefficients before normalisation.
RawCoefficients Cookbook(FilterKind kind, double A, double c, double s, double alpha)
{
  const double a0 = 1 + alpha;
  const double a1 = -2 * c;
  const double a2 = 1 - alpha;
  switch (kind)
  {
    case FilterKind::LowPass: return {(1 - c) / 2, 1 - c, (1 - c) / 2, a0, a1, a2};
    case FilterKind::HighPass: return {(1 + c) / 2, -(1 + c), (1 + c) / 2, a0, a1, a2};
    case FilterKind::BandPassSkirt: return {s / 2, 0, -s / 2, a0, a1, a2};
    case FilterKind::BandPassPeak: return {alpha, 0, -alpha, a0, a1, a2};
    case FilterKind::Notch: return {1, a1, 1, a0, a1, a2};
    case FilterKind::AllPass: return {1 - alpha, a1, 1 + alpha, a0, a1, a2};
    case FilterKind::Peaking:
      return {1 + alpha * A, a1, 1 - alpha * A, 1 + alpha / A, a1, 1 - alpha / A};
    case FilterKind::LowShelf: return LowShelf(A, c, 2 * std::sqrt(A) * alpha);
    case FilterKind::HighShelf: return HighShelf(A, c, 2 * std::sqrt(A) * alpha);
  }
  // Not a kind: pass the signal through.
  return {1, 0, 0, 1, 0, 0};
}

} // namespace

EqFilter::EqFilter()
  : kind(FilterKind::Peaking), q(1), slope(1), freq(1000), gainDb(0), sampleRate(44100), amp(0),
    w0(std::nan("")), sinW0(0), cosW0(0), alpha(0), a0(0), a1(0), a2(0), b0(0), b1(0), b2(0),
    x1L(0), x2L(0), x1R(0), x2R(0), y1L(0), y2L(0), y1R(0), y2R(0)
{
  Compute();
}

void EqFilter::Compute()
{
  double w = freq * kTwoPi / static_cast<double>(sampleRate);
  if (w > kHighestW0) w = kHighestW0;
  // A design repeated at the same angle (every parameter change redesigns
  // every section) keeps its sine and cosine, the costliest part of a
  // design. The first one meets a NaN and computes them; -0 is not +0.
  if (!(w == w0 && std::signbit(w) == std::signbit(w0)))
  {
    w0 = w;
    cosW0 = crmath::Cos(w0);
    sinW0 = crmath::Sin(w0);
  }
  alpha = sinW0 / (q * 2);
  amp = AmplitudeFor(kind, gainDb);

  const RawCoefficients raw = Cookbook(kind, amp, cosW0, sinW0, alpha);
  const double inverse = 1 / raw.a0;
  b0 = raw.b0 * inverse;
  b1 = raw.b1 * inverse;
  b2 = raw.b2 * inverse;
  a1 = raw.a1 * inverse;
  a2 = raw.a2 * inverse;
  a0 = 1;

  amp = Flush(amp);
  b0 = Flush(b0);
  b1 = Flush(b1);
  b2 = Flush(b2);
  a0 = Flush(a0);
  a1 = Flush(a1);
  a2 = Flush(a2);
}

// Cookbook shelf slope: 1/Q = √((A + 1/A)(1/S − 1) + 2) with A the square
// root of the kind's amplitude; the low- and high-pass take A = 1.
void EqFilter::SetSlope(double s)
{
  slope = s;
  const double as = Flush(std::sqrt(AmplitudeFor(kind, gainDb)));
  q = Flush(1 / std::sqrt((1 / as + as) * (1 / s - 1) + 2));
  Compute();
}

#include "tests/plug/PlainBiquad.h"
#include "math/CrMath.h"

#include <cmath>

double Flushed(double v)
{
  return std::isnormal(v) ? v : 0.0;
}

// The audio-equaliser cookbook, normalised by multiplying with 1/a0.
void PlainBiquad::Design(BiquadShape shape, double w0, double q, double gainDb)
{
  const double c = crmath::Cos(w0);
  const double alpha = crmath::Sin(w0) / (q * 2);
  const double A = crmath::Exp(gainDb * 0.05756462732485115);
  const double root = 2 * std::sqrt(A) * alpha;
  double n0, n1, n2, d0, d1, d2;
  switch (shape)
  {
    case BiquadShape::LowPass:
      n0 = (1 - c) / 2, n1 = 1 - c, n2 = (1 - c) / 2;
      d0 = 1 + alpha, d1 = -2 * c, d2 = 1 - alpha;
      break;
    case BiquadShape::HighPass:
      n0 = (1 + c) / 2, n1 = -(1 + c), n2 = (1 + c) / 2;
      d0 = 1 + alpha, d1 = -2 * c, d2 = 1 - alpha;
      break;
    case BiquadShape::Peak:
      n0 = 1 + alpha * A, n1 = -2 * c, n2 = 1 - alpha * A;
      d0 = 1 + alpha / A, d1 = -2 * c, d2 = 1 - alpha / A;
      break;
    case BiquadShape::LowShelf:
      n0 = A * ((A + 1) - (A - 1) * c + root);
      n1 = 2 * A * ((A - 1) - (A + 1) * c);
      n2 = A * ((A + 1) - (A - 1) * c - root);
      d0 = (A + 1) + (A - 1) * c + root;
      d1 = -2 * ((A - 1) + (A + 1) * c);
      d2 = (A + 1) + (A - 1) * c - root;
      break;
    case BiquadShape::HighShelf:
    default:
      n0 = A * ((A + 1) + (A - 1) * c + root);
      n1 = -2 * A * ((A - 1) + (A + 1) * c);
      n2 = A * ((A + 1) + (A - 1) * c - root);
      d0 = (A + 1) - (A - 1) * c + root;
      d1 = 2 * ((A - 1) - (A + 1) * c);
      d2 = (A + 1) - (A - 1) * c - root;
      break;
  }
  const double inv = 1 / d0;
  b0 = Flushed(n0 * inv);
  b1 = Flushed(n1 * inv);
  b2 = Flushed(n2 * inv);
  a1 = Flushed(d1 * inv);
  a2 = Flushed(d2 * inv);
}

double PlainBiquad::Step(int ch, double x)
{
  x = Flushed(x);
  const double y = Flushed(b0 * x + b1 * x1[ch] + b2 * x2[ch] - a1 * y1[ch] - a2 * y2[ch]);
  x2[ch] = x1[ch];
  x1[ch] = x;
  y2[ch] = y1[ch];
  y1[ch] = y;
  return y;
}

std::complex<double> PlainBiquad::Response(std::complex<double> z) const
{
  const std::complex<double> u = 1.0 / z;
  return (b0 + u * (b1 + u * b2)) / (1.0 + u * (a1 + u * a2));
}

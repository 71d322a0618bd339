#pragma once

#include <cstdint>

// Correctly rounded functions for the ranges the sound uses: the exact value
// rounded to the nearest double, ties to even, from plain IEEE double and
// integer operations only, so the result depends on the input alone. Each
// first evaluates in double-double arithmetic with a proven error bound and
// returns at once when the bound decides the rounding; the rare rest goes to
// a 244-bit fixed-point evaluation.
namespace crmath
{

// |x| <= 4; NaN outside.
double Sin(double x);
double Cos(double x);
// Correctly rounded for |x| <= 8. Beyond that the double-double value is
// squared up and still rounded correctly whenever its bound decides; results
// above the largest double are +inf, results below the smallest normal
// double are 0; NaN stays NaN.
double Exp(double x);

// sin(a) for 2^-26 <= a <= 1 when the sine term's fast path cannot decide.
double SineTermSlow(double a);

// How often the rare paths ran since the process started: the sine term's
// fallback, the fixed-point evaluation (any function), and evaluations that
// even it could not decide (none are known; such a result is the nearest
// double to the fixed-point value).
struct PathCounts
{
  uint64_t sineTermSlow;
  uint64_t precise;
  uint64_t undecided;
};
PathCounts Counts();

} // namespace crmath

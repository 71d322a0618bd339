#include "math/CrMath.h"

#include "math/DoubleDouble.h"
#include "math/FixedPoint.h"

#include <atomic>
#include <cstring>
#include <limits>

namespace crmath
{
namespace
{

// Counted only on the rare paths, so the common one pays nothing.
std::atomic<uint64_t> sineTermSlowRuns{0};
std::atomic<uint64_t> preciseRuns{0};
std::atomic<uint64_t> undecidedRuns{0};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Double-double series: every term and partial sum has a relative error of a
// few u^2 (u = 2^-53) per operation, at most about 350 u^2 < 2^-97 of the sum
// of the terms' magnitudes over the at most 80 terms taken; the series stops
// when a term falls below 2^-120 of that sum. 2^-92 leaves a wide margin.
constexpr double kSeriesBound = 0x1p-92;
constexpr double kSeriesEnd = 0x1p-120;
// The fixed-point series lose at most a few thousand units of 2^-244 (the
// exponential's early terms grow the error of its argument eightfold at
// most); these bounds are far above that.
constexpr uint64_t kPreciseTrigBound = uint64_t(1) << 16;
constexpr uint64_t kPreciseExpBound = uint64_t(1) << 24;

constexpr double kExpDirect = 8.0;
constexpr double kExpOverflow = 709.782712893384;    // exp above it exceeds the largest double
constexpr double kExpUnderflow = -708.3964185322641; // exp below it is not a normal double

struct Estimate
{
  DoubleDouble value;
  double bound; // |exact - (hi + lo)| <= bound
};

// If every value within the bound rounds to the same double, that double is
// the correctly rounded result. |lo| <= ulp(hi) / 2 keeps the rounding of
// lo +- bound far inside the margins chosen above.
bool Decide(const Estimate& e, double& result)
{
  const double up = e.value.hi + (e.value.lo + e.bound);
  const double down = e.value.hi + (e.value.lo - e.bound);
  result = up;
  return up == down;
}

double PowerOfTwo(int exponent) // -1022 <= exponent <= 1023
{
  const uint64_t bits = uint64_t(exponent + 1023) << 52;
  double result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

// sin (odd) or cos at 0 < a <= 4: positive and negative terms summed apart,
// then subtracted once.
Estimate TrigSeries(double a, bool odd)
{
  const DoubleDouble a2 = DoubleDouble::TwoProduct(a, a);
  DoubleDouble term = {odd ? a : 1.0, 0.0};
  DoubleDouble sums[2] = {term, {0.0, 0.0}};
  double magnitude = term.hi;
  for (int n = odd ? 2 : 1, k = 1; term.hi >= magnitude * kSeriesEnd; n += 2, ++k)
  {
    term = term * a2 / (double(n) * double(n + 1));
    sums[k & 1] = sums[k & 1] + term;
    magnitude += term.hi;
  }
  return {sums[0] + -sums[1], magnitude * kSeriesBound};
}

// exp(a) for 0 < a <= 8; every term positive.
Estimate ExpSeries(double a)
{
  DoubleDouble term = {1.0, 0.0};
  DoubleDouble sum = term;
  for (int n = 1; term.hi >= sum.hi * kSeriesEnd; ++n)
  {
    term = term * DoubleDouble{a, 0.0} / double(n);
    sum = sum + term;
  }
  return {sum, sum.hi * kSeriesBound};
}

// The last resort: P - M with P and M the positive and negative terms, to
// within bound units of 2^-244.
double RoundPrecise(const FixedPoint& positive, const FixedPoint& negative, uint64_t bound)
{
  const bool below = positive < negative;
  const FixedPoint d = below ? negative - positive : positive - negative;
  const FixedPoint margin = FixedPoint::FromUnits(bound);
  const double value = d.Round();
  if ((d - margin).Round() != (d + margin).Round())
    undecidedRuns.fetch_add(1, std::memory_order_relaxed);
  return below ? -value : value;
}

double PreciseTrig(double a, bool odd)
{
  preciseRuns.fetch_add(1, std::memory_order_relaxed);
  const FixedPoint x = FixedPoint::FromDouble(a);
  const FixedPoint x2 = x * x;
  FixedPoint term = odd ? x : FixedPoint::FromDouble(1.0);
  FixedPoint sums[2] = {term, FixedPoint()};
  for (uint32_t n = odd ? 2 : 1, k = 1; !term.IsZero(); n += 2, ++k)
  {
    term = term * x2 / (n * (n + 1));
    sums[k & 1] = sums[k & 1] + term;
  }
  return RoundPrecise(sums[0], sums[1], kPreciseTrigBound);
}

// 2^-54 <= |x| <= 8.
double PreciseExp(double x)
{
  preciseRuns.fetch_add(1, std::memory_order_relaxed);
  const FixedPoint a = FixedPoint::FromDouble(x < 0 ? -x : x);
  FixedPoint term = FixedPoint::FromDouble(1.0);
  FixedPoint sums[2] = {term, FixedPoint()};
  for (uint32_t n = 1; !term.IsZero(); ++n)
  {
    term = term * a / n;
    sums[x < 0 ? (n & 1) : 0] = sums[x < 0 ? (n & 1) : 0] + term;
  }
  return RoundPrecise(sums[0], sums[1], kPreciseExpBound);
}

double SinOfMagnitude(double a)
{
  double result;
  if (!Decide(TrigSeries(a, true), result)) result = PreciseTrig(a, true);
  return result;
}

// |x| <= 8, x not tiny.
double ExpDirect(double x)
{
  Estimate e = ExpSeries(x < 0 ? -x : x);
  if (x < 0) e = {e.value.Reciprocal(), e.value.Reciprocal().hi * (2 * kSeriesBound)};
  double result;
  if (!Decide(e, result)) result = PreciseExp(x);
  return result;
}

// 8 < |x|, exp(x) a normal double: exp(x / 2^k) squared k times. The value is
// kept between 2^-256 and 2^256 by exact powers of two so that no product
// overflows; each squaring doubles the relative error and adds 7 u^2.
double ExpSquared(double x)
{
  int k = 0;
  double reduced = x;
  while (reduced > kExpDirect || reduced < -kExpDirect)
  {
    reduced *= 0.5;
    ++k;
  }
  Estimate e = ExpSeries(reduced < 0 ? -reduced : reduced);
  DoubleDouble m = reduced < 0 ? e.value.Reciprocal() : e.value;
  double relative = 2 * kSeriesBound;
  int scale = 0;
  for (int i = 0; i < k; ++i)
  {
    m = m * m;
    scale *= 2;
    relative = 2 * relative + 0x1p-103;
    if (m.hi > 0x1p256)
    {
      m = {m.hi * 0x1p-256, m.lo * 0x1p-256};
      scale += 256;
    }
    else if (m.hi < 0x1p-256)
    {
      m = {m.hi * 0x1p256, m.lo * 0x1p256};
      scale -= 256;
    }
  }
  double result;
  if (!Decide({m, m.hi * relative}, result)) undecidedRuns.fetch_add(1, std::memory_order_relaxed);
  // Two exact steps, so that no intermediate power of two is out of range.
  const int half = scale / 2;
  return result * PowerOfTwo(half) * PowerOfTwo(scale - half);
}

} // namespace

double Sin(double x)
{
  const double a = x < 0 ? -x : x;
  if (!(a <= 4.0)) return kNaN;
  if (a < 0x1p-26) return x; // x^3/6 is below half an ulp
  const double v = SinOfMagnitude(a);
  return x < 0 ? -v : v;
}

double Cos(double x)
{
  const double a = x < 0 ? -x : x;
  if (!(a <= 4.0)) return kNaN;
  if (a < 0x1p-27) return 1.0; // x^2/2 is below half an ulp under 1
  double result;
  if (!Decide(TrigSeries(a, false), result)) result = PreciseTrig(a, false);
  return result;
}

double Exp(double x)
{
  if (x != x) return x;
  if (x > kExpOverflow) return kInfinity;
  if (x < kExpUnderflow) return 0.0;
  const double a = x < 0 ? -x : x;
  if (a < 0x1p-54) return 1.0; // within half an ulp of 1 on either side
  if (a <= kExpDirect) return ExpDirect(x);
  return ExpSquared(x);
}

double SineTermSlow(double a)
{
  sineTermSlowRuns.fetch_add(1, std::memory_order_relaxed);
  return SinOfMagnitude(a);
}

PathCounts Counts()
{
  return {sineTermSlowRuns.load(std::memory_order_relaxed),
          preciseRuns.load(std::memory_order_relaxed),
          undecidedRuns.load(std::memory_order_relaxed)};
}

} // namespace crmath

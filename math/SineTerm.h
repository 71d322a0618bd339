#pragma once

#include "math/CrMath.h"
#include "math/DoubleDouble.h"
#include "math/SineTermTable.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

// The sine term sin(clip(x)), clip giving -1 for values not above -1 (NaN
// included) and 1 for values of 1 and above, correctly rounded; one value or
// two lanes of an SSE2 register with the same operations in the same order.
//
// Fast path, for a = |clip(x)| >= 2^-26: with c = i/128 the nearest centre and
// r = a - c (exact, |r| <= 2^-8), sin(a) = sin(c) + cos(c) r + cos(c) r sm(r)
// + sin(c) cm(r), sm(r) = sin(r)/r - 1 and cm(r) = cos(r) - 1 as short
// polynomials. cos(c) is cut to 26 bits and r to its top 27 bits rh (a
// mask), so cos(c) r is the exact sum ph + pl of cosHi rh and cosHi (r - rh).
// The rest is below 2^-15 of the result and is summed in doubles; its error,
// dominated by sin(c) cm(r), is below 2^-66.3 of the result, and the
// rounding test allows 2^-65.
namespace crmath
{

struct SineEstimate
{
  double hi, lo, bound; // |sin(a) - (hi + lo)| <= bound
};

namespace sineterm
{
constexpr double kTiny = 0x1p-26; // below it the sine rounds to its argument
// Adding it rounds a * kSteps to an integer, which the low bits then hold.
constexpr double kRoundingMagic = 0x1.8p52;
constexpr double kSteps = kSineTermSteps;
constexpr double kStep = 1.0 / kSineTermSteps;
constexpr uint64_t kTopBits = 0xFFFFFFFFFC000000; // sign, exponent, 26 stored bits
constexpr double kS1 = -1.0 / 6, kS2 = 1.0 / 120, kS3 = -1.0 / 5040;
constexpr double kC1 = -0.5, kC2 = 1.0 / 24, kC3 = -1.0 / 720;
constexpr double kBound = 0x1p-65;
} // namespace sineterm

// a in [2^-26, 1].
inline SineEstimate EstimateSine(double a)
{
  using namespace sineterm;
  const double rounded = a * kSteps + kRoundingMagic;
  uint64_t bits;
  std::memcpy(&bits, &rounded, sizeof bits);
  const SineTermEntry& t = kSineTermTable[static_cast<uint32_t>(bits)];
  const double r = a - (rounded - kRoundingMagic) * kStep;
  uint64_t rBits;
  std::memcpy(&rBits, &r, sizeof rBits);
  rBits &= kTopBits;
  double rh;
  std::memcpy(&rh, &rBits, sizeof rh);
  const double rl = r - rh;
  const double ph = t.cosHi * rh;
  const double pl = t.cosHi * rl;
  const double r2 = r * r;
  const double sm = r2 * (kS1 + r2 * (kS2 + r2 * kS3));
  const double cm = r2 * (kC1 + r2 * (kC2 + r2 * kC3));
  const double s = t.sinHi + ph;
  const double e = ph - (s - t.sinHi);
  const double rest = (((t.cosHi + t.cosLo) * r) * sm + t.sinHi * cm) + (t.cosLo * r + t.sinLo);
  return {s, e + (pl + rest), s * kBound};
}

inline double SineTerm(double x)
{
  const double c = x > -1.0 ? (x < 1.0 ? x : 1.0) : -1.0;
  const double a = c < 0 ? -c : c;
  if (a < sineterm::kTiny) return c;
  const SineEstimate e = EstimateSine(a);
  const double up = e.hi + (e.lo + e.bound);
  const double down = e.hi + (e.lo - e.bound);
  const double v = up == down ? up : SineTermSlow(a);
  return c < 0 ? -v : v;
}

// The lanes the fast path left undecided, apart so that the common path
// stays short.
[[gnu::noinline]] inline __m128d SineTermLanesSlow(__m128d value, __m128d a, int undecided)
{
  alignas(16) double lanes[2];
  alignas(16) double magnitudes[2];
  _mm_store_pd(lanes, value);
  _mm_store_pd(magnitudes, a);
  for (int lane = 0; lane < 2; ++lane)
    if (undecided & (1 << lane)) lanes[lane] = SineTermSlow(magnitudes[lane]);
  return _mm_load_pd(lanes);
}

// The sine term of two lanes in two halves, so that a loop can run the first
// half over many frames before the second: each half's chain of dependent
// operations is short enough for the processor to overlap several frames.
struct SineTermStart
{
  __m128d signOrTiny; // the clipped value in the lanes below 2^-26, else its sign
  __m128d rounded;    // a * kSteps + kRoundingMagic: the table row in the low bits
  __m128d r;          // a minus the row's centre; a is 0 in the tiny lanes
};

[[gnu::always_inline]] inline SineTermStart SineTermBegin(__m128d x)
{
  using namespace sineterm;
  const __m128d signBit = _mm_set1_pd(-0.0);
  const __m128d c = _mm_min_pd(_mm_max_pd(x, _mm_set1_pd(-1.0)), _mm_set1_pd(1.0));
  const __m128d magnitude = _mm_andnot_pd(signBit, c);
  // Below 2^-26 the sine rounds to its argument; those lanes evaluate at 0,
  // which the fast path decides, so that no subnormal operand slows it.
  const __m128d tiny = _mm_cmplt_pd(magnitude, _mm_set1_pd(kTiny));
  const __m128d a = _mm_andnot_pd(tiny, magnitude);
  const __m128d rounded =
      _mm_add_pd(_mm_mul_pd(a, _mm_set1_pd(kSteps)), _mm_set1_pd(kRoundingMagic));
  const __m128d r = _mm_sub_pd(
      a, _mm_mul_pd(_mm_sub_pd(rounded, _mm_set1_pd(kRoundingMagic)), _mm_set1_pd(kStep)));
  return {_mm_and_pd(c, _mm_or_pd(tiny, signBit)), rounded, r};
}

[[gnu::always_inline]] inline __m128d SineTermFinish(const SineTermStart& start)
{
  using namespace sineterm;
  const __m128d r = start.r;
  // The rows straight from where Begin stored the lanes, not through shuffles.
  const double rounded0 = start.rounded[0], rounded1 = start.rounded[1];
  uint64_t row0, row1;
  std::memcpy(&row0, &rounded0, sizeof row0);
  std::memcpy(&row1, &rounded1, sizeof row1);
  const SineTermEntry& t0 = kSineTermTable[static_cast<uint32_t>(row0)];
  const SineTermEntry& t1 = kSineTermTable[static_cast<uint32_t>(row1)];
  const __m128d s0 = _mm_load_pd(&t0.sinHi), s1 = _mm_load_pd(&t1.sinHi);
  const __m128d k0 = _mm_load_pd(&t0.cosHi), k1 = _mm_load_pd(&t1.cosHi);
  const __m128d sinHi = _mm_unpacklo_pd(s0, s1), sinLo = _mm_unpackhi_pd(s0, s1);
  const __m128d cosHi = _mm_unpacklo_pd(k0, k1), cosLo = _mm_unpackhi_pd(k0, k1);

  const __m128d rh = _mm_and_pd(r, _mm_castsi128_pd(_mm_set1_epi64x(kTopBits)));
  const __m128d rl = _mm_sub_pd(r, rh);
  const __m128d ph = _mm_mul_pd(cosHi, rh);
  const __m128d pl = _mm_mul_pd(cosHi, rl);
  const __m128d r2 = _mm_mul_pd(r, r);
  const __m128d sm = _mm_mul_pd(
      r2,
      _mm_add_pd(_mm_set1_pd(kS1),
                 _mm_mul_pd(r2, _mm_add_pd(_mm_set1_pd(kS2), _mm_mul_pd(r2, _mm_set1_pd(kS3))))));
  const __m128d cm = _mm_mul_pd(
      r2,
      _mm_add_pd(_mm_set1_pd(kC1),
                 _mm_mul_pd(r2, _mm_add_pd(_mm_set1_pd(kC2), _mm_mul_pd(r2, _mm_set1_pd(kC3))))));
  const __m128d s = _mm_add_pd(sinHi, ph);
  const __m128d e = _mm_sub_pd(ph, _mm_sub_pd(s, sinHi));
  const __m128d rest = _mm_add_pd(
      _mm_add_pd(_mm_mul_pd(_mm_mul_pd(_mm_add_pd(cosHi, cosLo), r), sm), _mm_mul_pd(sinHi, cm)),
      _mm_add_pd(_mm_mul_pd(cosLo, r), sinLo));
  const __m128d lo = _mm_add_pd(e, _mm_add_pd(pl, rest));
  const __m128d bound = _mm_mul_pd(s, _mm_set1_pd(kBound));
  const __m128d up = _mm_add_pd(s, _mm_add_pd(lo, bound));
  const __m128d down = _mm_add_pd(s, _mm_sub_pd(lo, bound));

  // A tiny lane evaluated at 0, which gives +0 and decides.
  const int undecided = _mm_movemask_pd(_mm_cmpneq_pd(up, down));
  if (undecided == 0) return _mm_or_pd(up, start.signOrTiny);
  // The magnitudes again, exactly: the centre plus r.
  const __m128d centre =
      _mm_mul_pd(_mm_sub_pd(start.rounded, _mm_set1_pd(kRoundingMagic)), _mm_set1_pd(kStep));
  return _mm_or_pd(SineTermLanesSlow(up, _mm_add_pd(centre, r), undecided), start.signOrTiny);
}

[[gnu::always_inline]] inline __m128d SineTermPair(__m128d x)
{
  return SineTermFinish(SineTermBegin(x));
}

} // namespace crmath

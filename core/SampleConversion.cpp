#include "core/SampleConversion.h"

#include <emmintrin.h>

void WidenSamples(const float* from, double* to, int count)
{
  int i = 0;
  for (; i + 4 <= count; i += 4)
  {
    const __m128 four = _mm_loadu_ps(from + i);
    _mm_storeu_pd(to + i, _mm_cvtps_pd(four));
    _mm_storeu_pd(to + i + 2, _mm_cvtps_pd(_mm_movehl_ps(four, four)));
  }
  for (; i < count; ++i) to[i] = from[i];
}

namespace
{

inline __m128 NarrowFour(const double* from)
{
  return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(from)), _mm_cvtpd_ps(_mm_loadu_pd(from + 2)));
}

} // namespace

void NarrowSamples(const double* from, float* to, int count)
{
  int i = 0;
  for (; i + 4 <= count; i += 4) _mm_storeu_ps(to + i, NarrowFour(from + i));
  for (; i < count; ++i) to[i] = static_cast<float>(from[i]);
}

void NarrowAddSamples(const double* from, float* to, int count)
{
  int i = 0;
  for (; i + 4 <= count; i += 4)
    _mm_storeu_ps(to + i, _mm_add_ps(_mm_loadu_ps(to + i), NarrowFour(from + i)));
  for (; i < count; ++i) to[i] += static_cast<float>(from[i]);
}

#include "plug/TwoLaneChain.h"

#include "math/SineTerm.h"

#include <algorithm>

TwoLaneChain::TwoLaneChain(bool isStereo)
  : sections(), stereo(isStereo), outputGain(_mm_set1_pd(1.0)), outputSine(_mm_setzero_pd())
{
}

void TwoLaneChain::Add(EqFilter& filter, double inputScale, double sineAmount)
{
  const double right = stereo ? 1 : 0; // mono: the right lane copies the left
  sections[count++] = {&filter,
                       inputScale == 1.0 && sineAmount == 0.0,
                       _mm_set1_pd(inputScale),
                       _mm_set1_pd(sineAmount),
                       _mm_set1_pd(filter.b0),
                       _mm_set1_pd(filter.b1),
                       _mm_set1_pd(filter.b2),
                       _mm_set1_pd(filter.a1),
                       _mm_set1_pd(filter.a2),
                       _mm_set_pd(right ? filter.x1R : filter.x1L, filter.x1L),
                       _mm_set_pd(right ? filter.x2R : filter.x2L, filter.x2L),
                       _mm_set_pd(right ? filter.y1R : filter.y1L, filter.y1L),
                       _mm_set_pd(right ? filter.y2R : filter.y2L, filter.y2L)};
}

void TwoLaneChain::SetOutput(double gain, double sineAmount)
{
  outputStage = true;
  outputGain = _mm_set1_pd(gain);
  outputSine = _mm_set1_pd(sineAmount);
}

void TwoLaneChain::Store() const
{
  for (int k = 0; k < count; ++k)
  {
    const Section& s = sections[k];
    alignas(16) double lanes[4][2];
    _mm_store_pd(lanes[0], s.x1);
    _mm_store_pd(lanes[1], s.x2);
    _mm_store_pd(lanes[2], s.y1);
    _mm_store_pd(lanes[3], s.y2);
    EqFilter& f = *s.filter;
    f.x1L = lanes[0][0];
    f.x2L = lanes[1][0];
    f.y1L = lanes[2][0];
    f.y2L = lanes[3][0];
    if (!stereo) continue;
    f.x1R = lanes[0][1];
    f.x2R = lanes[1][1];
    f.y1R = lanes[2][1];
    f.y2R = lanes[3][1];
  }
}

// As EqFilter::Flush on each lane: a zero exponent field (zero or
// subnormal) or a full one (infinity or NaN) gives +0. The exponent bits
// alone, read as a double, are 0 or infinity exactly in those cases.
inline __m128d TwoLaneChain::Flush(__m128d value)
{
  const __m128d exponent = _mm_and_pd(value, _mm_castsi128_pd(_mm_set1_epi64x(0x7FF0000000000000)));
  const __m128d special =
      _mm_or_pd(_mm_cmpeq_pd(exponent, _mm_setzero_pd()),
                _mm_cmpeq_pd(exponent, _mm_castsi128_pd(_mm_set1_epi64x(0x7FF0000000000000))));
  return _mm_andnot_pd(special, value);
}

void TwoLaneChain::Run(double** inputs, double** outputs, int frames, int passes)
{
  for (int start = 0; start < frames; start += kChunk)
    RunChunk(inputs, outputs, start, std::min(kChunk, frames - start), passes);
}

void TwoLaneChain::RunChunk(double** inputs, double** outputs, int start, int frames, int passes)
{
  const double* inLeft = inputs[0] + start;
  const double* inRight = (stereo ? inputs[1] : inputs[0]) + start;
  alignas(16) double sine[2 * kChunk];
  alignas(16) double stream[2 * 2 * kChunk];
  for (int i = 0; i < frames; ++i)
  {
    const __m128d x = _mm_set_pd(inRight[i], inLeft[i]);
    _mm_store_pd(sine + 2 * i, crmath::SineTermPair(x));
    for (int p = 0; p < passes; ++p) _mm_store_pd(stream + 2 * (passes * i + p), x);
  }

  // Entry e of the stream is pass e % passes of frame e / passes.
  const int entries = frames * passes;
  const int shift = passes == 2 ? 1 : 0;
  for (int t = 0; t < entries + count - 1; ++t)
  {
    for (int k = std::max(0, t - entries + 1); k < count && k <= t; ++k)
    {
      Section& s = sections[k];
      const int e = t - k;
      const __m128d x = _mm_load_pd(stream + 2 * e);
      // A section without a term of its own flushes its input before any
      // arithmetic, as the scalar path does, so a subnormal input costs nothing.
      const __m128d in =
          s.filterOnly
              ? Flush(x)
              : Flush(_mm_add_pd(_mm_mul_pd(s.inputScale, x),
                                 _mm_mul_pd(s.sineAmount, _mm_load_pd(sine + 2 * (e >> shift)))));
      const __m128d sum =
          _mm_sub_pd(_mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(s.b0, in), _mm_mul_pd(s.b1, s.x1)),
                                           _mm_mul_pd(s.b2, s.x2)),
                                _mm_mul_pd(s.a1, s.y1)),
                     _mm_mul_pd(s.a2, s.y2));
      const __m128d y = Flush(sum);
      s.x2 = s.x1;
      s.x1 = in;
      s.y2 = s.y1;
      s.y1 = y;
      _mm_store_pd(stream + 2 * e, y);
    }
  }

  double* outLeft = outputs[0] + start;
  double* outRight = stereo ? outputs[1] + start : nullptr;
  for (int i = 0; i < frames; ++i)
  {
    __m128d y = _mm_load_pd(stream + 2 * (passes * i + passes - 1));
    if (outputStage)
      y = _mm_add_pd(_mm_mul_pd(outputGain, y), _mm_mul_pd(outputSine, _mm_load_pd(sine + 2 * i)));
    alignas(16) double lanes[2];
    _mm_store_pd(lanes, y);
    outLeft[i] = lanes[0];
    if (outRight) outRight[i] = lanes[1];
  }
}

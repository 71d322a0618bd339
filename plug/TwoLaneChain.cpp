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
                       {_mm_set_pd(right ? filter.x1R : filter.x1L, filter.x1L),
                        _mm_set_pd(right ? filter.x2R : filter.x2L, filter.x2L),
                        _mm_set_pd(right ? filter.y1R : filter.y1L, filter.y1L),
                        _mm_set_pd(right ? filter.y2R : filter.y2L, filter.y2L)}};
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
    _mm_store_pd(lanes[0], s.history.x1);
    _mm_store_pd(lanes[1], s.history.x2);
    _mm_store_pd(lanes[2], s.history.y1);
    _mm_store_pd(lanes[3], s.history.y2);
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
// subnormal) or a full one (infinity or NaN) gives +0. Adding 0x801 to the
// sign and exponent bits (the mantissa cleared) sends the fields 1 to 2046
// to the negative numbers from -2^-1021 down to -infinity, field 0 to
// -2^-1022 and the full field to +0, so that one compare decides.
inline __m128d TwoLaneChain::Flush(__m128d value)
{
  const __m128i exponent =
      _mm_castpd_si128(_mm_and_pd(value, _mm_castsi128_pd(_mm_set1_epi64x(0x7FF0000000000000))));
  const __m128i shifted = _mm_add_epi64(exponent, _mm_set1_epi64x(-0x7FF0000000000000));
  const __m128d normal = _mm_cmplt_pd(_mm_castsi128_pd(shifted), _mm_set1_pd(-0x1p-1022));
  return _mm_and_pd(normal, value);
}

void TwoLaneChain::Run(double** inputs, double** outputs, int frames, int passes)
{
  int leading = 0;
  while (leading < std::min(count, kMaxLeading) && sections[leading].filterOnly) ++leading;
  for (int start = 0; start < frames; start += kChunk)
    RunChunk(inputs, outputs, start, std::min(kChunk, frames - start), passes, leading);
}

void TwoLaneChain::RunChunk(double** inputs, double** outputs, int start, int frames, int passes,
                            int leading)
{
  const double* inLeft = inputs[0] + start;
  const double* inRight = (stereo ? inputs[1] : inputs[0]) + start;
  alignas(16) double sine[2 * kChunk];
  // Entry e of the streams is pass e % passes of frame e / passes.
  alignas(16) double sineStream[2 * 2 * kChunk];
  alignas(16) double stream[2 * 2 * kChunk];
  crmath::SineTermStart starts[kChunk];
  for (int i = 0; i < frames; ++i)
  {
    const __m128d x = _mm_set_pd(inRight[i], inLeft[i]);
    starts[i] = crmath::SineTermBegin(x);
    for (int p = 0; p < passes; ++p) _mm_store_pd(stream + 2 * (passes * i + p), x);
  }
  for (int i = 0; i < frames; ++i)
  {
    const __m128d s = crmath::SineTermFinish(starts[i]);
    _mm_store_pd(sine + 2 * i, s);
    for (int p = 0; p < passes; ++p) _mm_store_pd(sineStream + 2 * (passes * i + p), s);
  }

  const int entries = frames * passes;
  switch (leading)
  {
    case 0: RunPipeline<0, 0>(stream, sineStream, entries); break;
    case 1: RunPipeline<1, 1>(stream, sineStream, entries); break;
    default: RunPipeline<kMaxLeading, kMaxLeading>(stream, sineStream, entries); break;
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

// Finds the kernel built for this many sections.
template <int Leading, int Count>
void TwoLaneChain::RunPipeline(double* stream, const double* sineStream, int entries)
{
  if constexpr (Count < kMaxSections)
    if (count > Count) return RunPipeline<Leading, Count + 1>(stream, sineStream, entries);
  Pipeline<Leading, Count>(stream, sineStream, entries);
}

// Section k works on entry t - kLag k at step t. Going down from the last
// section, each reads its input from the history of the one before it, so no
// stage passes through memory; lagging by two steps instead of one, a
// section waits on an output that is already done, which keeps the
// processor's window filled with work that can run. The first and last
// kLag (Count - 1) steps have sections without an entry; only they check.
template <int Leading, int Count>
void TwoLaneChain::Pipeline(double* stream, const double* sineStream, int entries)
{
  History h[Count > 0 ? Count : 1];
  for (int k = 0; k < Count; ++k) h[k] = sections[k].history;
  const int lag = kLag * (Count - 1);
  const int end = entries + lag;
  int t = 0;
  for (; t < std::min(lag, end); ++t)
    (t & 1) ? Step<Leading, Count, true, true>(h, t, stream, sineStream, entries)
            : Step<Leading, Count, true, false>(h, t, stream, sineStream, entries);
  for (; t + 1 < entries; t += 2)
  {
    Step<Leading, Count, false, false>(h, t, stream, sineStream, entries);
    Step<Leading, Count, false, true>(h, t + 1, stream, sineStream, entries);
  }
  for (; t < end; ++t)
    (t & 1) ? Step<Leading, Count, true, true>(h, t, stream, sineStream, entries)
            : Step<Leading, Count, true, false>(h, t, stream, sineStream, entries);
  for (int k = 0; k < Count; ++k)
    sections[k].history = (entries & 1) ? History{h[k].x2, h[k].x1, h[k].y2, h[k].y1} : h[k];
}

// Odd steps read the two history slots the other way round, so that no value
// moves between them.
template <int Leading, int Count, bool Partial, bool Odd>
[[gnu::always_inline]] inline void TwoLaneChain::Step(History* h, int t, double* stream,
                                                      const double* sineStream, int entries) const
{
#pragma GCC unroll 8
  for (int k = Count - 1; k >= 0; --k)
  {
    const int e = t - kLag * k;
    if (Partial && (e < 0 || e >= entries)) continue;
    const Section& s = sections[k];
    __m128d& x1 = Odd ? h[k].x2 : h[k].x1;
    __m128d& x2 = Odd ? h[k].x1 : h[k].x2;
    __m128d& y1 = Odd ? h[k].y2 : h[k].y1;
    __m128d& y2 = Odd ? h[k].y1 : h[k].y2;
    // The section before has gone on to the next entry, unless it had none;
    // its slots are in this step's order.
    const __m128d x = k == 0 ? _mm_load_pd(stream + 2 * e) : Odd ? h[k - 1].y1 : h[k - 1].y2;
    __m128d in;
    if (k < Leading)
      in = k == 0 ? Flush(x) : x;
    else
      in = Flush(_mm_add_pd(_mm_mul_pd(s.inputScale, x),
                            _mm_mul_pd(s.sineAmount, _mm_load_pd(sineStream + 2 * e))));
    const __m128d sum =
        _mm_sub_pd(_mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(s.b0, in), _mm_mul_pd(s.b1, x1)),
                                         _mm_mul_pd(s.b2, x2)),
                              _mm_mul_pd(s.a1, y1)),
                   _mm_mul_pd(s.a2, y2));
    const __m128d y = Flush(sum);
    x2 = in;
    y2 = y;
    if (k == Count - 1) _mm_store_pd(stream + 2 * e, y);
  }
}

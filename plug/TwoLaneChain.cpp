#include "plug/TwoLaneChain.h"

#include "core/FloatMode.h"
#include "math/SineTerm.h"

#include <algorithm>
#include <utility>

TwoLaneChain::TwoLaneChain(bool isStereo)
  : stereo(isStereo), outputGain(_mm_set1_pd(1.0)), outputSine(_mm_setzero_pd())
{
}

void TwoLaneChain::AddFilter(EqFilter& filter)
{
  if (!outputStage) return Add(filter, 1.0, 0.0);
  // The stage's result is this filter's input, not the chain's output.
  outputStage = false;
  Add(filter, outputGain[0], outputSine[0]);
}

void TwoLaneChain::AddBand(EqFilter& band, double amount)
{
  Add(band, 1.0, amount);
}

void TwoLaneChain::SetOutputStage(double gain, double amount)
{
  outputStage = true;
  outputGain = _mm_set1_pd(gain);
  outputSine = _mm_set1_pd(amount);
}

// The product builds at most seven sections; a further one is left out.
void TwoLaneChain::Add(EqFilter& filter, double inputScale, double sineAmount)
{
  if (count == kMaxSections) return;
  speculable = speculable && filter.b0 != 0.0 && (filter.a1 != 0.0 || filter.a2 != 0.0);
  speculate = speculable;
  const bool symmetric =
      filter.b2 == filter.b0 && (filter.b1 == 2 * filter.b0 || filter.b1 == -2 * filter.b0);
  // Written in place: a block of one frame would spend as long on copying a
  // whole section as on running it.
  Section& s = sections[count++];
  s.filter = &filter;
  s.filterOnly = inputScale == 1.0 && sineAmount == 0.0;
  s.symmetric = symmetric;
  s.inputScale = _mm_set1_pd(inputScale);
  s.sineAmount = _mm_set1_pd(sineAmount);
  s.b0 = _mm_set1_pd(filter.b0);
  s.b1 = _mm_set1_pd(filter.b1);
  s.b2 = _mm_set1_pd(filter.b2);
  s.a1 = _mm_set1_pd(filter.a1);
  s.a2 = _mm_set1_pd(filter.a2);
  s.b1Sign = _mm_set1_pd(filter.b1 < 0 ? -0.0 : 0.0);
  LoadHistory(s);
}

void TwoLaneChain::LoadHistory(Section& s) const
{
  const EqFilter& filter = *s.filter;
  History& h = s.history;
  // Mono: the right lane copies the left.
  if (stereo)
  {
    h.x1 = _mm_set_pd(filter.x1R, filter.x1L);
    h.x2 = _mm_set_pd(filter.x2R, filter.x2L);
    h.y1 = _mm_set_pd(filter.y1R, filter.y1L);
    h.y2 = _mm_set_pd(filter.y2R, filter.y2L);
  }
  else
  {
    h.x1 = _mm_set1_pd(filter.x1L);
    h.x2 = _mm_set1_pd(filter.x2L);
    h.y1 = _mm_set1_pd(filter.y1L);
    h.y2 = _mm_set1_pd(filter.y2L);
  }
}

void TwoLaneChain::Store() const
{
  // The fast kernel may have kept a -0; a filter's history holds flushed
  // values only, which every other value of it already is.
  const __m128d zero = _mm_setzero_pd();
  for (int k = 0; k < count; ++k)
  {
    const History& h = sections[k].history;
    EqFilter& f = *sections[k].filter;
    const __m128d x1 = h.x1 + zero, x2 = h.x2 + zero, y1 = h.y1 + zero, y2 = h.y2 + zero;
    _mm_storel_pd(&f.x1L, x1);
    _mm_storel_pd(&f.x2L, x2);
    _mm_storel_pd(&f.y1L, y1);
    _mm_storel_pd(&f.y2L, y2);
    if (!stereo) continue;
    _mm_storeh_pd(&f.x1R, x1);
    _mm_storeh_pd(&f.x2R, x2);
    _mm_storeh_pd(&f.y1R, y1);
    _mm_storeh_pd(&f.y2R, y2);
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
  // A host's entry has set the mode already; the fast kernel clears the one
  // flag it reads itself.
  const FloatMode mode{FloatMode::Nested{}};
  // Each block tries the fast kernel again.
  speculate = speculable;
  const int leading = KernelLeading();
  const int chunk = kChunkEntries / passes;
  for (int start = 0; start < frames; start += chunk)
  {
    const int length = std::min(chunk, frames - start);
    if (passes == 2)
      RunChunk<2>(inputs, outputs, start, length, leading);
    else
      RunChunk<1>(inputs, outputs, start, length, leading);
  }
}

// Pipelines are built for the shapes the equalizer builds, by the number of
// filter-only sections in front: none or the high-pass before up to four
// bands at one pass; at two passes the oversampling low-pass, the high-pass
// or not, up to four bands and the low-pass after the output stage. A
// leading section also runs as any other; a shape with no pipeline, -1,
// runs in turn.
int TwoLaneChain::KernelLeading() const
{
  constexpr int kFirst[] = {1, 1, 3}, kLast[] = {4, 6, 7};
  int leading = 0;
  while (leading < std::min(count, kMaxLeading) && sections[leading].filterOnly &&
         sections[leading].symmetric)
    ++leading;
  while (leading >= 0 && (count < kFirst[leading] || count > kLast[leading])) --leading;
  return leading;
}

template <int Passes>
void TwoLaneChain::RunChunk(double** inputs, double** outputs, int start, int frames, int leading)
{
  // The mono pipeline reads kLag entries past the chunk.
  alignas(16) double sineStream[2 * (kChunkEntries + kLag)];
  alignas(16) double stream[2 * kChunkEntries];
  alignas(16) double filtered[2 * kChunkEntries];
  const int entries = frames * Passes;
  // Only the pipeline's fast kernel asks for the flag.
  const bool pipelined = count > 0 && leading >= 0 && entries >= kMinPipelined;
  if (pipelined) FloatMode::ClearSubnormalRead();
  if (stereo)
    ReadChunk<Passes>(inputs, start, frames, sineStream, stream);
  else
    ReadMonoChunk<Passes>(inputs[0] + start, frames, sineStream, stream);
  const double* result = stream;
  if (count > 0)
  {
    const Streams io{stream, filtered, sineStream, entries};
    if (pipelined)
      RunPipelined(leading, io);
    else
      RunInTurn(io);
    result = filtered;
  }
  if (!outputStage)
    WriteChunk<Passes, false, true>(outputs, start, frames, sineStream, result);
  else if (count > 0)
    WriteChunk<Passes, true, true>(outputs, start, frames, sineStream, result);
  else
    WriteChunk<Passes, true, false>(outputs, start, frames, sineStream, result);
}

// The sine terms read a subnormal only in an input sample, which the fast
// kernel would read too.
void TwoLaneChain::RunPipelined(int leading, Streams io)
{
  const bool subnormalInput = FloatMode::SubnormalRead();
  if (subnormalInput && StaysAtRest(io)) return Rest(io);
  speculate = speculate && !subnormalInput;
  // A single section gains nothing from sharing a register with none.
  const bool pairs = !stereo && count > 1;
  if (speculate && (pairs ? RunMonoPipeline(leading, io) : RunPipeline<false>(leading, io))) return;
  speculate = false;
  // A leading section's shortcut serves only the fast kernel; flushing,
  // every section runs as a band would.
  RunPipeline<true>(0, io);
}

// Sections at rest, their histories all zero, stay at rest through a chunk
// of zeros and subnormals: each input flushes to +0, the first section's
// as long as adding its sine term (the input itself, below 2^-26) keeps it
// subnormal, the others' since their input is +0 and their sine term times
// an amount of at most 1 subnormal. Subnormal operands are slow, so such a
// chunk, common where a signal fades out, computes nothing.
bool TwoLaneChain::StaysAtRest(const Streams& io) const
{
  const __m128d zero = _mm_setzero_pd();
  __m128d moving = zero;
  for (int k = 0; k < count; ++k)
  {
    const Section& s = sections[k];
    const History& h = s.history;
    moving = _mm_or_pd(moving,
                       _mm_or_pd(_mm_or_pd(_mm_cmpneq_pd(h.x1, zero), _mm_cmpneq_pd(h.x2, zero)),
                                 _mm_or_pd(_mm_cmpneq_pd(h.y1, zero), _mm_cmpneq_pd(h.y2, zero))));
    moving = _mm_or_pd(
        moving, _mm_cmpnle_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), s.sineAmount), _mm_set1_pd(1.0)));
  }
  if (_mm_movemask_pd(moving)) return false;
  const Section& first = sections[0];
  // x + a x with |a| <= 1 stays subnormal below 2^-1023.
  const double bound = first.filterOnly ? 0x1p-1022 : first.inputScale[0] == 1.0 ? 0x1p-1023 : 0.0;
  const __m128d limit = _mm_set1_pd(bound);
  __m128d loud = zero;
  for (int e = 0; e < io.entries; ++e)
  {
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_load_pd(io.input + 2 * e));
    loud = _mm_or_pd(loud, _mm_cmpnlt_pd(magnitude, limit));
  }
  return _mm_movemask_pd(loud) == 0;
}

// Every section's output is +0, and so is its history.
void TwoLaneChain::Rest(Streams io)
{
  const __m128d zero = _mm_setzero_pd();
  for (int e = 0; e < io.entries; ++e) _mm_store_pd(io.output + 2 * e, zero);
  for (int k = 0; k < count; ++k) sections[k].history = {zero, zero, zero, zero};
}

namespace
{

// Entry e of the streams is pass e % Passes of frame e / Passes. Stores
// written out, which a loop over a local array of values would turn into a
// call of memcpy per frame.
template <int Passes>
[[gnu::always_inline]] inline void StoreFrame(double* stream, int frame, __m128d value)
{
  for (int p = 0; p < Passes; ++p) _mm_store_pd(stream + 2 * (Passes * frame + p), value);
}

} // namespace

// The sine terms in two passes over a batch of frames: each half's chain of
// dependent operations is short enough for the processor to overlap frames.
template <int Passes>
void TwoLaneChain::ReadChunk(double** inputs, int start, int frames, double* sineStream,
                             double* stream) const
{
  const double* inLeft = inputs[0] + start;
  const double* inRight = inputs[1] + start;
  crmath::SineTermStart starts[kSineBatch];
  for (int first = 0; first < frames; first += kSineBatch)
  {
    const int end = std::min(frames, first + kSineBatch);
    for (int i = first; i < end; ++i)
    {
      const __m128d x = _mm_set_pd(inRight[i], inLeft[i]);
      starts[i - first] = crmath::SineTermBegin(x);
      StoreFrame<Passes>(stream, i, x);
    }
    for (int i = first; i < end; ++i)
      StoreFrame<Passes>(sineStream, i, crmath::SineTermFinish(starts[i - first]));
  }
}

// In mono the sine terms of two frames share a register; an odd frame at
// the end pairs with itself. Each entry of the input stream holds its
// sample in both lanes; each of the sine stream the entry's sine term in
// lane 0 and, for the mono pipeline's lane 1, that of two entries before
// (0 before the chunk).
template <int Passes>
void TwoLaneChain::ReadMonoChunk(const double* in, int frames, double* sineStream,
                                 double* stream) const
{
  crmath::SineTermStart starts[kSineBatch / 2];
  // The streams have room for the extra frame.
  const auto begin = [&](int i, int first, __m128d x)
  {
    starts[(i - first) / 2] = crmath::SineTermBegin(x);
    StoreFrame<Passes>(stream, i, _mm_unpacklo_pd(x, x));
    StoreFrame<Passes>(stream, i + 1, _mm_unpackhi_pd(x, x));
  };
  __m128d before = _mm_setzero_pd();
  for (int first = 0; first < frames; first += kSineBatch)
  {
    const int end = std::min(frames, first + kSineBatch);
    int i = first;
    for (; i + 1 < end; i += 2) begin(i, first, _mm_loadu_pd(in + i));
    if (i < end) begin(i, first, _mm_set1_pd(in[i]));
    for (i = first; i < end; i += 2)
    {
      const __m128d s = crmath::SineTermFinish(starts[(i - first) / 2]);
      if (Passes == 1)
      {
        _mm_store_pd(sineStream + 2 * i, _mm_unpacklo_pd(s, before));
        _mm_store_pd(sineStream + 2 * (i + 1), _mm_unpackhi_pd(s, before));
      }
      else
      {
        StoreFrame<Passes>(sineStream, i, _mm_shuffle_pd(s, before, 2));
        StoreFrame<Passes>(sineStream, i + 1, _mm_shuffle_pd(s, s, 1));
      }
      before = s;
    }
  }
  // Lane 1's sine terms of the chunk's last two entries, for the mono
  // pipeline, whose lane 1 runs that far behind.
  const int entries = Passes * frames;
  for (int e = std::max(entries, kLag); e < entries + kLag; ++e)
    _mm_store_pd(sineStream + 2 * e,
                 _mm_unpacklo_pd(_mm_setzero_pd(), _mm_load_pd(sineStream + 2 * (e - kLag))));
}

// A filtered stream may hold a -0 where the exact kernel has +0; adding +0
// gives the exact kernel's zero, and changes nothing else.
template <int Passes, bool OutputStage, bool Filtered>
void TwoLaneChain::WriteChunk(double** outputs, int start, int frames, const double* sineStream,
                              const double* stream) const
{
  const auto last = [&](int i) { return _mm_load_pd(stream + 2 * (Passes * i + Passes - 1)); };
  const auto sine = [&](int i) { return _mm_load_pd(sineStream + 2 * Passes * i); };
  const auto result = [&](__m128d y, __m128d s)
  {
    if (Filtered) y = y + _mm_setzero_pd();
    return OutputStage ? outputGain * y + outputSine * s : y;
  };
  double* outLeft = outputs[0] + start;
  if (stereo)
  {
    double* outRight = outputs[1] + start;
    for (int i = 0; i < frames; ++i)
    {
      const __m128d y = result(last(i), sine(i));
      _mm_storel_pd(outLeft + i, y);
      _mm_storeh_pd(outRight + i, y);
    }
    return;
  }
  // Mono: lane 0 of two frames in one register.
  int i = 0;
  for (; i + 1 < frames; i += 2)
    _mm_storeu_pd(outLeft + i, result(_mm_unpacklo_pd(last(i), last(i + 1)),
                                      _mm_unpacklo_pd(sine(i), sine(i + 1))));
  if (i < frames) _mm_storel_pd(outLeft + i, result(last(i), sine(i)));
}

// Each section through the whole chunk before the next, its coefficients
// and history in registers; the processor overlaps the sections, as few
// entries as there are. Each section but the last runs as a band, since an
// amount of 0 gives flush(x + 0 s), which is flush(x). The fast way leaves
// the flushes out and checks beside the work that each would have changed
// nothing (a zero's sign aside, which the next flush or WriteChunk undoes).
void TwoLaneChain::RunInTurn(Streams io)
{
  if (speculate && InTurn<false>(io)) return;
  speculate = false;
  InTurn<true>(io);
}

// A single entry goes from section to section in a register: through
// memory each would wait for the last one's store.
template <bool Exact>
bool TwoLaneChain::InTurn(Streams io)
{
  History h[kMaxSections];
  __m128d changed = _mm_setzero_pd();
  const double* input = io.input;
  __m128d x = _mm_load_pd(io.input);
  const __m128d sine = _mm_load_pd(io.sine);
  for (int k = 0; k < count; ++k)
  {
    h[k] = sections[k].history;
    const Role role = k < count - 1 ? Role::Band : Role::Last;
    if (io.entries == 1)
      x = EntryInTurn<Exact>(sections[k], role, h[k], x, sine, changed);
    else if (role == Role::Band)
      SectionInTurn<Exact, Role::Band>(sections[k], h[k], input, io, changed);
    else
      SectionInTurn<Exact, Role::Last>(sections[k], h[k], input, io, changed);
    input = io.output;
  }
  if (io.entries == 1) _mm_store_pd(io.output, x);
  if (!Exact && _mm_movemask_pd(changed)) return false;
  for (int k = 0; k < count; ++k) sections[k].history = h[k];
  return true;
}

template <bool Exact>
[[gnu::always_inline]] inline __m128d TwoLaneChain::EntryInTurn(const Section& s, Role role,
                                                                History& h, __m128d x, __m128d sine,
                                                                __m128d& changed)
{
  const __m128d y = SectionStep<Exact>(s, role, x, sine, h.x1, h.x2, h.y1, h.y2);
  // x2 and y2 hold the new input and output.
  if (!Exact)
    changed =
        _mm_or_pd(changed, _mm_or_pd(_mm_cmpneq_pd(Flush(h.x2), h.x2), _mm_cmpneq_pd(Flush(y), y)));
  std::swap(h.x1, h.x2);
  std::swap(h.y1, h.y2);
  return y;
}

// Reads each entry before it writes it, so that the output may be the input.
template <bool Exact, TwoLaneChain::Role R>
[[gnu::always_inline]] inline void TwoLaneChain::SectionInTurn(const Section& s, History& h,
                                                               const double* input,
                                                               const Streams& io, __m128d& changed)
{
  // A local history stays in registers through the loop.
  History own = h;
  for (int e = 0; e < io.entries; ++e)
    _mm_store_pd(io.output + 2 * e, EntryInTurn<Exact>(s, R, own, _mm_load_pd(input + 2 * e),
                                                       _mm_load_pd(io.sine + 2 * e), changed));
  h = own;
}

template <bool Exact>
bool TwoLaneChain::RunPipeline(int leading, Streams io)
{
  if constexpr (Exact) return FindPipeline<true, 0, 1, kMaxSections>(io);
  switch (leading)
  {
    case 0: return FindPipeline<false, 0, 1, 4>(io);
    case 1: return FindPipeline<false, 1, 1, 6>(io);
    default: return FindPipeline<false, 2, 3, 7>(io);
  }
}

// Finds the kernel built for this many sections, from Count to Last.
template <bool Exact, int Leading, int Count, int Last>
bool TwoLaneChain::FindPipeline(Streams io)
{
  if constexpr (Count < Last)
    if (count > Count) return FindPipeline<Exact, Leading, Count + 1, Last>(io);
  return Pipeline<Exact, Leading, Count>(io);
}

// Section k works on entry t - kLag k at step t. Going down from the last
// section, each reads its input from the history of the one before it, so no
// stage passes through memory; lagging by two steps instead of one, a
// section waits on an output that is already done, which keeps the
// processor's window filled with work that can run. The first and last
// kLag (Count - 1) steps have sections without an entry; only they check.
//
// The exact kernel flushes as EqFilter does. The other leaves the flushes
// out and looks for a value a flush would change. Every value it reads or
// makes, but the last section's last two outputs, is an operand of an
// operation in the chunk, so a subnormal one is noted by the processor
// (FloatMode). Those two it checks at the end with every section's last
// outputs, where infinity and NaN stay once they enter a section (every
// section has b0 and a1 or a2 nonzero). Finding one, it answers false and
// keeps no history. A -0 that a flush would have made +0 can change only
// the sign of a zero result, which every later flush undoes; WriteChunk's
// +0 does so at the end.
template <bool Exact, int Leading, int Count>
bool TwoLaneChain::Pipeline(Streams io)
{
  History h[Count];
  for (int k = 0; k < Count; ++k) h[k] = sections[k].history;
  for (int k = 0; k < Leading && !Exact; ++k)
  {
    h[k].x1 = sections[k].b0 * h[k].x1;
    h[k].x2 = sections[k].b0 * h[k].x2;
  }
  const int lag = kLag * (Count - 1);
  const int end = io.entries + lag;
  int t = std::min(lag, end);
  Ramp<Exact, Leading>(h, 0, t, io);
  for (; t + 1 < io.entries; t += 2)
  {
    Step<Exact, Leading, Count, false, false>(h, t, io);
    Step<Exact, Leading, Count, false, true>(h, t + 1, io);
  }
  Ramp<Exact, Leading>(h, t, end, io);
  if (!Exact && (FloatMode::SubnormalRead() || !FlushKeepsLastOutputs(h, Count))) return false;
  for (int k = 0; k < Count; ++k)
    sections[k].history = (io.entries & 1) ? History{h[k].x2, h[k].x1, h[k].y2, h[k].y1} : h[k];
  if (!Exact) RestoreLeadingInputs<Leading>(io);
  return true;
}

// A leading section's last two inputs are the chunk's or the section
// before's last two outputs.
template <int Leading>
void TwoLaneChain::RestoreLeadingInputs(const Streams& io)
{
  static_assert(kMinPipelined >= 2);
  const int last = io.entries - 1;
  for (int k = 0; k < Leading; ++k)
  {
    History& history = sections[k].history;
    if (k == 0)
    {
      history.x1 = _mm_load_pd(io.input + 2 * last);
      history.x2 = _mm_load_pd(io.input + 2 * (last - 1));
      continue;
    }
    const History& before = sections[k - 1].history;
    history.x1 = before.y1;
    history.x2 = before.y2;
  }
}

bool TwoLaneChain::FlushKeepsLastOutputs(const History* h, int sections)
{
  for (int k = 0; k < sections; ++k)
  {
    const __m128d kept =
        _mm_and_pd(_mm_cmpeq_pd(Flush(h[k].y1), h[k].y1), _mm_cmpeq_pd(Flush(h[k].y2), h[k].y2));
    if (_mm_movemask_pd(kept) != 3) return false;
  }
  return true;
}

// Mono, fast kernel: two sections share a register, in lanes counted from
// the first: lane 2j of the chain is lane 0 of pair j, lane 2j + 1 its lane
// 1. Section k sits in lane k, or k + 1 behind an idle lane 0 of pair 0
// (shifted), and still works on entry t - kLag k at step t, so that lane 1
// runs two entries behind lane 0. Each lane reads the output its section
// before made two steps ago: lane 1 from lane 0 of its own pair, lane 0
// from lane 1 of the pair before. A pair of leading filter-only sections
// takes their cheaper step; so does a single one, shifted, where that saves
// a pair. The last pair's sections scale their inputs. An idle lane's
// coefficients are 0, so that it computes zeros.
//
// Every step runs every lane, so that the steps where some sections have no
// entry cost no more than the others: before its first entry a lane works
// on what the lanes and the streams hold and takes its history at its first
// step; after its last, its history is kept aside. What it computes then
// is dropped; a subnormal among it only sends the chunk to the exact
// kernel.
bool TwoLaneChain::RunMonoPipeline(int leading, Streams io)
{
  const bool shifted = leading == 1 && count % 2 == 1;
  const bool cheap = leading == 2 || shifted;
  const int pairs = (count + shifted + 1) / 2;
  MonoLanes m;
  SetUpMonoLanes(m, pairs, cheap, shifted);
  if (shifted)
    pairs == 2 ? MonoPipeline<2, true, true>(m, io) : MonoPipeline<3, true, true>(m, io);
  else if (cheap)
    pairs == 2   ? MonoPipeline<2, true, false>(m, io)
    : pairs == 3 ? MonoPipeline<3, true, false>(m, io)
                 : MonoPipeline<4, true, false>(m, io);
  else
    pairs == 1   ? MonoPipeline<1, false, false>(m, io)
    : pairs == 2 ? MonoPipeline<2, false, false>(m, io)
                 : MonoPipeline<3, false, false>(m, io);
  if (FloatMode::SubnormalRead() || !FlushKeepsLastOutputs(m.last, count)) return false;
  for (int k = 0; k < count; ++k) sections[k].history = m.last[k];
  if (cheap) shifted ? RestoreLeadingInputs<1>(io) : RestoreLeadingInputs<2>(io);
  return true;
}

void TwoLaneChain::SetUpMonoLanes(MonoLanes& m, int pairs, bool cheap, bool shifted) const
{
  const __m128d zero = _mm_setzero_pd();
  const History rest = {zero, zero, zero, zero};
  for (int j = 0; j < pairs; ++j)
  {
    const int k = 2 * j - shifted;
    const bool idle0 = k < 0, idle1 = k + 1 >= count;
    const Section& s0 = sections[idle0 ? k + 1 : k];
    const Section& s1 = sections[idle1 ? k : k + 1];
    const auto lanes = [&](__m128d Section::*v)
    { return _mm_unpacklo_pd(idle0 ? zero : s0.*v, idle1 ? zero : s1.*v); };
    Section& pair = m.pairs[j];
    pair.inputScale = lanes(&Section::inputScale);
    pair.sineAmount = lanes(&Section::sineAmount);
    pair.b0 = lanes(&Section::b0);
    pair.b1 = lanes(&Section::b1);
    pair.b2 = lanes(&Section::b2);
    pair.a1 = lanes(&Section::a1);
    pair.a2 = lanes(&Section::a2);
    pair.b1Sign = lanes(&Section::b1Sign);
    const History& a = idle0 ? rest : s0.history;
    const History& b = idle1 ? rest : s1.history;
    m.start[j] = {_mm_unpacklo_pd(a.x1, b.x1), _mm_unpacklo_pd(a.x2, b.x2),
                  _mm_unpacklo_pd(a.y1, b.y1), _mm_unpacklo_pd(a.y2, b.y2)};
  }
  if (cheap)
  {
    // The cheaper step's input slots hold b0 times the inputs.
    m.start[0].x1 = m.pairs[0].b0 * m.start[0].x1;
    m.start[0].x2 = m.pairs[0].b0 * m.start[0].x2;
  }
  m.sections = count;
  m.lag = kLag * (count - 1);
  m.outputLane = (count - 1 + shifted) % 2;
}

// The steps of a chunk; what each section ends with goes to m.last.
template <int Pairs, bool Cheap, bool Shifted>
void TwoLaneChain::MonoPipeline(MonoLanes& m, Streams io)
{
  History h[Pairs];
  for (int j = 0; j < Pairs; ++j) h[j] = m.start[j];
  const int steps = io.entries + m.lag;
  // An odd number of steps ends in one that only lanes past their last
  // entry take.
  for (int t = 0; t < steps; t += 2)
  {
    MonoStep<Pairs, Cheap, Shifted, false>(m, h, t, io);
    MonoStep<Pairs, Cheap, Shifted, true>(m, h, t + 1, io);
  }
}

// Odd steps read the two history slots the other way round.
template <int Pairs, bool Cheap, bool Shifted, bool Odd>
[[gnu::always_inline]] inline void TwoLaneChain::MonoStep(MonoLanes& m, History* h, int t,
                                                          const Streams& io)
{
  // A lane's first step is even, in the history's own order.
  if (!Odd && t <= m.lag)
  {
#pragma GCC unroll 4
    for (int j = 0; j < Pairs; ++j)
    {
      const int k = 2 * j - Shifted; // lane 0's section; lane 1's is k + 1
      const History& from = m.start[j];
      History& to = h[j];
      if (k > 0 && t == kLag * k)
        to = {_mm_move_sd(to.x1, from.x1), _mm_move_sd(to.x2, from.x2), _mm_move_sd(to.y1, from.y1),
              _mm_move_sd(to.y2, from.y2)};
      if (k + 1 > 0 && t == kLag * (k + 1))
        to = {_mm_shuffle_pd(to.x1, from.x1, 2), _mm_shuffle_pd(to.x2, from.x2, 2),
              _mm_shuffle_pd(to.y1, from.y1, 2), _mm_shuffle_pd(to.y2, from.y2, 2)};
    }
  }
#pragma GCC unroll 4
  for (int j = Pairs - 1; j >= 0; --j)
  {
    const int k = 2 * j - Shifted;
    __m128d& x1 = Odd ? h[j].x2 : h[j].x1;
    __m128d& x2 = Odd ? h[j].x1 : h[j].x2;
    __m128d& y1 = Odd ? h[j].y2 : h[j].y1;
    __m128d& y2 = Odd ? h[j].y1 : h[j].y2;
    const bool leading = Cheap && j == 0;
    __m128d x;
    if (j == 0)
    {
      // The first section's entry is t.
      const __m128d in = _mm_load_pd(io.input + 2 * std::min(t, io.entries - 1));
      x = Shifted ? in : _mm_shuffle_pd(in, y2, 1);
    }
    else
      x = _mm_shuffle_pd(Odd ? h[j - 1].y1 : h[j - 1].y2, y2, 1);
    // Lane 0's entry; the sine stream has lane 1's for kLag entries more.
    const int e = std::clamp(t - kLag * k, 0, io.entries + kLag - 1);
    const __m128d sine = leading ? x : _mm_load_pd(io.sine + 2 * e);
    const Role role = leading ? Role::FirstLeading : j == Pairs - 1 ? Role::Last : Role::Band;
    const __m128d y = SectionStep<false>(m.pairs[j], role, x, sine, x1, x2, y1, y2);
    if (j < Pairs - 1) continue;
    // The chain's output, in lane 0 of its entry.
    const int out = t - m.lag;
    if (static_cast<unsigned>(out) < static_cast<unsigned>(io.entries))
      _mm_store_pd(io.output + 2 * out, m.outputLane ? _mm_unpackhi_pd(y, y) : y);
  }
  // After a lane's last entry, its history in its own order.
  if (t >= io.entries - 1)
  {
#pragma GCC unroll 4
    for (int j = 0; j < Pairs; ++j)
    {
      const int k = 2 * j - Shifted;
      const History& pair = h[j];
      const auto keep = [&](int section, bool lane)
      {
        const auto own = [lane](__m128d v)
        { return lane ? _mm_unpackhi_pd(v, v) : _mm_unpacklo_pd(v, v); };
        m.last[section] = Odd ? History{own(pair.x1), own(pair.x2), own(pair.y1), own(pair.y2)}
                              : History{own(pair.x2), own(pair.x1), own(pair.y2), own(pair.y1)};
      };
      if (k >= 0 && t == io.entries - 1 + kLag * k) keep(k, false);
      if (k + 1 < m.sections && t == io.entries - 1 + kLag * (k + 1)) keep(k + 1, true);
    }
  }
}

// The steps where some sections have no entry, at the start and the end:
// one loop over the sections serves every count, so that the rarer steps
// take one copy of code per kind of kernel instead of one per shape.
template <bool Exact, int Leading>
[[gnu::noinline]] void TwoLaneChain::Ramp(History* h, int from, int to, const Streams& io) const
{
  for (int t = from; t < to; ++t)
    (t & 1) ? RampStep<Exact, Leading, true>(h, t, io) : RampStep<Exact, Leading, false>(h, t, io);
}

template <bool Exact, int Leading, bool Odd>
[[gnu::always_inline]] inline void TwoLaneChain::RampStep(History* h, int t,
                                                          const Streams& io) const
{
  const int last = count - 1;
  for (int k = last; k >= 0; --k)
  {
    const int e = t - kLag * k;
    if (e < 0 || e >= io.entries) continue;
    __m128d& x1 = Odd ? h[k].x2 : h[k].x1;
    __m128d& x2 = Odd ? h[k].x1 : h[k].x2;
    __m128d& y1 = Odd ? h[k].y2 : h[k].y1;
    __m128d& y2 = Odd ? h[k].y1 : h[k].y2;
    const __m128d x = k == 0 ? _mm_load_pd(io.input + 2 * e) : Odd ? h[k - 1].y1 : h[k - 1].y2;
    const Section& s = sections[k];
    __m128d y;
    if (k < Leading)
      y = SectionStep<Exact>(s, k == 0 ? Role::FirstLeading : Role::Leading, x, x, x1, x2, y1, y2);
    else if (k < last)
      y = SectionStep<Exact>(s, Role::Band, x, _mm_load_pd(io.sine + 2 * e), x1, x2, y1, y2);
    else
      y = SectionStep<Exact>(s, Role::Last, x, _mm_load_pd(io.sine + 2 * e), x1, x2, y1, y2);
    if (k == last) _mm_store_pd(io.output + 2 * e, y);
  }
}

// Odd steps read the two history slots the other way round, so that no value
// moves between them.
template <bool Exact, int Leading, int Count, bool Partial, bool Odd>
[[gnu::always_inline]] inline void TwoLaneChain::Step(History* h, int t, const Streams& io) const
{
#pragma GCC unroll 8
  for (int k = Count - 1; k >= 0; --k)
  {
    const int e = t - kLag * k;
    if (Partial && (e < 0 || e >= io.entries)) continue;
    __m128d& x1 = Odd ? h[k].x2 : h[k].x1;
    __m128d& x2 = Odd ? h[k].x1 : h[k].x2;
    __m128d& y1 = Odd ? h[k].y2 : h[k].y1;
    __m128d& y2 = Odd ? h[k].y1 : h[k].y2;
    // The section before has gone on to the next entry, unless it had none;
    // its slots are in this step's order.
    const __m128d x = k == 0 ? _mm_load_pd(io.input + 2 * e) : Odd ? h[k - 1].y1 : h[k - 1].y2;
    const __m128d sine = k < Leading ? x : _mm_load_pd(io.sine + 2 * e);
    const Role role = k < Leading ? (k == 0 ? Role::FirstLeading : Role::Leading)
                                  : (k == Count - 1 ? Role::Last : Role::Band);
    const __m128d y = SectionStep<Exact>(sections[k], role, x, sine, x1, x2, y1, y2);
    if (k == Count - 1) _mm_store_pd(io.output + 2 * e, y);
  }
}

// One entry through one section; x2 and y2 take the new input and output, so
// that the caller's next step reads them as the last ones.
template <bool Exact>
[[gnu::always_inline]] inline __m128d
TwoLaneChain::SectionStep(const Section& s, Role role, __m128d x, __m128d sine, __m128d& x1,
                          __m128d& x2, __m128d& y1, __m128d& y2)
{
  const bool leading = role == Role::FirstLeading || role == Role::Leading;
  __m128d in, sum;
  if (!Exact && leading)
  {
    // The input slots hold b0 times the inputs: b0 x1 doubled is b1 x1 up
    // to its sign, b0 x2 is b2 x2, exactly while nothing is subnormal.
    in = s.b0 * x;
    sum = in + _mm_xor_pd(x1 + x1, s.b1Sign) + x2;
  }
  else
  {
    if (leading)
      in = role == Role::FirstLeading ? Flush(x) : x;
    else
    {
      in = (role == Role::Last ? s.inputScale * x : x) + s.sineAmount * sine;
      if (Exact) in = Flush(in);
    }
    sum = s.b0 * in + s.b1 * x1 + s.b2 * x2;
  }
  sum = sum - s.a1 * y1 - s.a2 * y2;
  const __m128d y = Exact ? Flush(sum) : sum;
  x2 = in;
  y2 = y;
  return y;
}

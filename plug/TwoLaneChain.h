#pragma once

#include "plug/EqFilter.h"

#include <emmintrin.h>

// The signal chain with left and right of each section in one SSE2 register:
// the same operations in the same order as EqFilter's scalar steps, so the
// bits are the same. A block is cut into chunks; each chunk first takes all
// its sine terms, two lanes at once, then runs its sections pipelined across
// samples (section k on entry t - 2k), so that their recursions overlap
// instead of waiting on one another. In mono the right lane carries a copy of
// the left and its history is never written back.
class TwoLaneChain
{
public:
  explicit TwoLaneChain(bool stereo);

  // Sections in chain order. Each filters flush(inputScale x + sineAmount s)
  // of its input x and the frame's sine term s: a band adds its amount with
  // scale 1; the section after the output stage takes the output gain and
  // amount.
  void Add(EqFilter& filter, double inputScale, double sineAmount);
  // The output stage when no section follows it: gain x + amount s, unflushed.
  void SetOutput(double gain, double sineAmount);

  // passes is 1, or 2 to run every frame twice (oversampling); the result is
  // the last pass. inputs and outputs may be the same buffers.
  void Run(double** inputs, double** outputs, int frames, int passes);

  // Writes the sections' histories back to their filters.
  void Store() const;

private:
  static constexpr int kMaxSections = 8;
  // Kernels exist for up to this many filter-only sections at the front.
  static constexpr int kMaxLeading = 2;
  static constexpr int kChunk = 64;
  static constexpr int kLag = 2;

  struct History
  {
    __m128d x1, x2, y1, y2;
  };

  struct Section
  {
    EqFilter* filter;
    bool filterOnly; // flush(1 x + 0 s) is flush(x)
    __m128d inputScale, sineAmount;
    __m128d b0, b1, b2, a1, a2;
    History history;
  };

  void RunChunk(double** inputs, double** outputs, int start, int frames, int passes, int leading);
  template <int Leading, int Count>
  void RunPipeline(double* stream, const double* sineStream, int entries);
  template <int Leading, int Count>
  void Pipeline(double* stream, const double* sineStream, int entries);
  template <int Leading, int Count, bool Partial, bool Odd>
  void Step(History* h, int t, double* stream, const double* sineStream, int entries) const;
  static __m128d Flush(__m128d value);

  Section sections[kMaxSections];
  int count = 0;
  bool stereo;
  bool outputStage = false;
  __m128d outputGain, outputSine;
};

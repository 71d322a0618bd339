#pragma once

#include "plug/EqFilter.h"

#include <emmintrin.h>

// The signal chain with left and right of each section in one SSE2 register:
// the same operations in the same order as EqFilter's scalar steps, so the
// bits are the same. A block is cut into chunks; each chunk first takes all
// its sine terms, two lanes at once, then runs its sections pipelined across
// samples (section k on entry t - 2k), so that their recursions overlap
// instead of waiting on one another; without flushing while no value needs a
// flush, else as EqFilter flushes. In mono the fast kernel puts two sections
// in one register; otherwise the right lane runs on the left's input, and
// its history is never written back. A chunk too short to fill the
// pipeline runs its sections in turn, each over the whole chunk; one of
// zeros and subnormals into sections at rest computes nothing. It runs in
// FloatMode, so the caller's floating-point mode changes nothing.
class TwoLaneChain
{
public:
  explicit TwoLaneChain(bool stereo);

  // The set-up, in chain order. A filter takes its input as it comes, or,
  // after the output stage, that stage's result; at most one follows it.
  void AddFilter(EqFilter& filter);
  // A band filters its input plus amount times the frame's sine term.
  void AddBand(EqFilter& band, double amount);
  // gain x + amount s of the chain's x so far and the sine term s; the chain's
  // result unless a filter follows.
  void SetOutputStage(double gain, double amount);

  // passes is 1, or 2 to run every frame twice (oversampling); the result is
  // the last pass. inputs and outputs may be the same buffers.
  void Run(double** inputs, double** outputs, int frames, int passes);

  // Writes the sections' histories back to their filters. The chain keeps
  // them from one Run to the next.
  void Store() const;
  bool Stereo() const { return stereo; }

  // Entries of a chunk (frames times passes): long enough that the steps
  // which fill and drain the pipeline weigh little against the rest, short
  // enough that its streams sit on the stack.
  static constexpr int kChunkEntries = 256;

private:
  static constexpr int kMaxSections = 7;
  // Kernels exist for up to this many filter-only sections at the front.
  static constexpr int kMaxLeading = 2;
  static constexpr int kLag = 2;
  // Frames whose sine terms are begun before the first is finished: enough
  // to overlap, few enough to keep the starts small on the stack.
  static constexpr int kSineBatch = 64;
  // Below this many entries a chunk runs through the sections in turn: the
  // steps that fill and drain the pipeline would be most of its work.
  static constexpr int kMinPipelined = 16;

  struct History
  {
    __m128d x1, x2, y1, y2;
  };

  struct Section
  {
    EqFilter* filter;
    bool filterOnly; // flush(1 x + 0 s) is flush(x)
    // b2 is b0 and b1 is 2 b0 or -2 b0 (the low- and high-pass), so that
    // b0 x gives all three products of x; b1Sign is the sign of b1.
    bool symmetric;
    __m128d inputScale, sineAmount;
    __m128d b0, b1, b2, a1, a2, b1Sign;
    History history;
  };

  struct Streams
  {
    const double* input;
    double* output;
    const double* sine;
    int entries;
  };

  void Add(EqFilter& filter, double inputScale, double sineAmount);
  void LoadHistory(Section& s) const;
  int KernelLeading() const;
  template <int Passes>
  void RunChunk(double** inputs, double** outputs, int start, int frames, int leading);
  template <int Passes>
  void ReadChunk(double** inputs, int start, int frames, double* sineStream, double* stream) const;
  template <int Passes>
  void ReadMonoChunk(const double* in, int frames, double* sineStream, double* stream) const;
  template <int Passes, bool OutputStage, bool Filtered>
  void WriteChunk(double** outputs, int start, int frames, const double* sineStream,
                  const double* stream) const;
  void RunInTurn(Streams io);
  template <bool Exact>
  bool InTurn(Streams io);
  // A leading section filters its input alone, the first of them flushing
  // the chunk's; the last alone may scale its input.
  enum class Role
  {
    FirstLeading,
    Leading,
    Band,
    Last
  };
  template <bool Exact>
  static __m128d EntryInTurn(const Section& s, Role role, History& h, __m128d x, __m128d sine,
                             __m128d& changed);
  template <bool Exact, Role R>
  static void SectionInTurn(const Section& s, History& h, const double* input, const Streams& io,
                            __m128d& changed);
  void RunPipelined(int leading, Streams io);
  bool StaysAtRest(const Streams& io) const;
  void Rest(Streams io);
  template <bool Exact>
  bool RunPipeline(int leading, Streams io);
  template <bool Exact, int Leading, int Count, int Last>
  bool FindPipeline(Streams io);
  template <bool Exact, int Leading, int Count>
  bool Pipeline(Streams io);
  template <bool Exact, int Leading>
  void Ramp(History* h, int from, int to, const Streams& io) const;
  template <bool Exact, int Leading, bool Odd>
  void RampStep(History* h, int t, const Streams& io) const;
  // The mono pipeline's pairs of sections, what each lane starts from and
  // what each section ends with.
  static constexpr int kMaxPairs = (kMaxSections + 1) / 2;
  struct MonoLanes
  {
    Section pairs[kMaxPairs];
    History start[kMaxPairs];
    History last[2 * kMaxPairs]; // by section, with room for every lane
    int sections, lag, outputLane;
  };
  bool RunMonoPipeline(int leading, Streams io);
  void SetUpMonoLanes(MonoLanes& m, int pairs, bool cheap, bool shifted) const;
  template <int Pairs, bool Cheap, bool Shifted>
  static void MonoPipeline(MonoLanes& m, Streams io);
  template <int Pairs, bool Cheap, bool Shifted, bool Odd>
  static void MonoStep(MonoLanes& m, History* h, int t, const Streams& io);
  template <bool Exact, int Leading, int Count, bool Partial, bool Odd>
  void Step(History* h, int t, const Streams& io) const;
  template <bool Exact>
  static __m128d SectionStep(const Section& s, Role role, __m128d x, __m128d sine, __m128d& x1,
                             __m128d& x2, __m128d& y1, __m128d& y2);
  // Whether a flush leaves every section's last outputs as they are (a zero's
  // sign aside).
  static bool FlushKeepsLastOutputs(const History* h, int sections);
  template <int Leading>
  void RestoreLeadingInputs(const Streams& io);
  static __m128d Flush(__m128d value);

  Section sections[kMaxSections];
  int count = 0;
  bool stereo;
  bool outputStage = false;
  // Off for a section whose recursion would not keep an infinity or NaN.
  bool speculable = true;
  // Off once a chunk needed the exact kernel, or while speculable is.
  bool speculate = true;
  __m128d outputGain, outputSine;
};

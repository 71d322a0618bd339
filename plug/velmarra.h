#pragma once

#include "plug/EqFilter.h"
#include "plug/EqParameterTable.h"
#include "plug/FormatBase.h"
#include "plug/TwoLaneChain.h"

// The Orvel EQ plug-in: a high-pass, a low shelf, two mid peaks and a high
// shelf in series, each adding a little of a sine-shaped copy of the input,
// then an output gain; optionally every sample runs the chain twice between
// two fixed low-pass sections.
class velmarra : public FormatBase
{
public:
  explicit velmarra(HostHandle host);
  ~velmarra() override;

  // A new sample rate redesigns the bands at once, just as the next
  // parameter change would; any other reset changes nothing.
  void OnReset() override;
  void OnParameterChanged(int paramIndex) override;
  // Runs the block through the two-lane chain.
  void ProcessBlock(double** inputs, double** outputs, int frames) override;

private:
  struct ChainAmounts;

  void DefineParameters();
  void DesignInitialFilters();
  void DesignBand(EqFilter& band, EqParam freqParam, EqParam levelParam);
  void DesignFromParameters();
  bool OversamplingOn() const;
  int BaseRate() const;
  int32_t BandRate() const;
  ChainAmounts Amounts() const;
  bool StereoBlock() const;
  void BuildChain(bool stereo, int passes);

  EqFilter inFilter;
  EqFilter outFilter;
  EqFilter hpf;
  EqFilter lowShelf;
  EqFilter mid1;
  EqFilter mid2;
  EqFilter highShelf;
  bool hpfOn = false;
  double gainDb = 0.0;
  double gainLinear = 1.0;
  // The chain as the designs and the channels last built it, with the
  // sections' histories from block to block: a short block costs as much to
  // set up as to run.
  TwoLaneChain chain{true};
  bool chainBuilt = false;
  int chainPasses = 1;
};

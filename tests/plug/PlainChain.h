#pragma once

#include "tests/plug/PlainBiquad.h"
#include "plug/velmarra.h"

#include <array>

// Plain values of the ten parameters, in parameter order.
using ChainSettings = std::array<double, ParamCount>;

// The defaults: everything off or at 0 dB, the mids at 240 and 2500 Hz.
ChainSettings DefaultSettings();

// The sine term: the sine of the input limited to -1..1, NaN taken as -1.
double PlainSine(double x);

// Constants of the chain as the tests know them.
namespace plain
{
constexpr double kRadiansPerHz = 6.283185307179586;
constexpr double kShelfFactor = 0.016666666666666666;
constexpr double kPeakFactor = 0.0125;
constexpr double kSineFloor = 0.01;
constexpr double kGainMultiplier = 0.1151292546497;
// The oversampling low-pass: corner at 25/46 of the base rate, run at twice
// the base rate, so this w0 holds for every base rate.
constexpr double kOversampleW0 = 1.7073873117335832;
constexpr double kOversampleQ = 0.7071067811865475;
constexpr double kHpfQ = 0.5916079783099616;
constexpr double kLowShelfQ = 1;
constexpr double kMidQ = 0.5;
constexpr double kHighShelfQ = 0.4472135954999579;
constexpr double kHighShelfHz = 12000;
extern const double kHpfHz[6];
extern const double kLowShelfHz[4];
extern const double kMid1Hz[6];
extern const double kMid2Hz[7];
} // namespace plain

// The equalizer's arithmetic written out once more, straight from the
// cookbook and the chain's own constants, sharing no code with velmarra or
// EqFilter: the tests compare the plug-in's output with it bit for bit.
class PlainChain
{
public:
  PlainChain();

  // Redesign from all ten values at the host's sample rate; histories stay.
  void Design(const ChainSettings& settings, double sampleRate);

  // One frame of one channel (0 left, 1 right), both passes when oversampling.
  double Frame(int channel, double x);

private:
  double Pass(int channel, double x, double s);

  PlainBiquad inFilter, outFilter, hpf, lowShelf, mid1, mid2, highShelf;
  bool oversample = false;
  bool hpfOn = false;
  double lowShelfDb = 0, mid1Db = 0, mid2Db = 0, highShelfDb = 0, gainDb = 0;
  double gainLinear = 1;
};

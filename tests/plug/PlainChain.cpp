#include "tests/plug/PlainChain.h"
#include "math/CrMath.h"

#include <cmath>

using namespace plain;

const double plain::kHpfHz[6] = {1, 30, 50, 80, 160, 300};
const double plain::kLowShelfHz[4] = {35, 60, 110, 220};
const double plain::kMid1Hz[6] = {150, 180, 240, 400, 820, 1200};
const double plain::kMid2Hz[7] = {220, 315, 640, 2500, 3150, 6000, 8000};

double PlainSine(double x)
{
  if (!(x > -1.0)) return crmath::Sin(-1.0);
  return crmath::Sin(x < 1.0 ? x : 1.0);
}

ChainSettings DefaultSettings()
{
  ChainSettings s{};
  s[ParamMid1Freq] = 2;
  s[ParamMid2Freq] = 3;
  return s;
}

PlainChain::PlainChain()
{
  inFilter.Design(BiquadShape::LowPass, kOversampleW0, kOversampleQ);
  outFilter.Design(BiquadShape::LowPass, kOversampleW0, kOversampleQ);
}

void PlainChain::Design(const ChainSettings& p, double sampleRate)
{
  oversample = p[ParamOversample] != 0;
  const double rate = static_cast<int>(sampleRate) * (oversample ? 2 : 1);
  auto w0 = [rate](const double* table, double value)
  { return table[static_cast<int>(value)] * kRadiansPerHz / rate; };
  hpfOn = p[ParamHpf] != 0;
  hpf.Design(BiquadShape::HighPass, w0(kHpfHz, p[ParamHpf]), kHpfQ);
  lowShelfDb = p[ParamLowShelfLevel];
  lowShelf.Design(BiquadShape::LowShelf, w0(kLowShelfHz, p[ParamLowShelfFreq]), kLowShelfQ,
                  lowShelfDb);
  mid1Db = p[ParamMid1Level];
  mid1.Design(BiquadShape::Peak, w0(kMid1Hz, p[ParamMid1Freq]), kMidQ, mid1Db);
  mid2Db = p[ParamMid2Level];
  mid2.Design(BiquadShape::Peak, w0(kMid2Hz, p[ParamMid2Freq]), kMidQ, mid2Db);
  highShelfDb = p[ParamHighShelfLevel];
  highShelf.Design(BiquadShape::HighShelf, kHighShelfHz * kRadiansPerHz / rate, kHighShelfQ,
                   highShelfDb);
  gainDb = p[ParamGain];
  gainLinear = crmath::Exp(gainDb * kGainMultiplier);
}

double PlainChain::Pass(int ch, double x, double s)
{
  if (oversample) x = inFilter.Step(ch, x);
  if (hpfOn) x = hpf.Step(ch, x);
  // The low shelf's amount keeps its sign; the others add the magnitude.
  if (lowShelfDb != 0) x = lowShelf.Step(ch, x + lowShelfDb * kShelfFactor * s);
  if (mid1Db != 0) x = mid1.Step(ch, x + std::fabs(mid1Db * kPeakFactor) * s);
  if (mid2Db != 0) x = mid2.Step(ch, x + std::fabs(mid2Db * kPeakFactor) * s);
  if (highShelfDb != 0) x = highShelf.Step(ch, x + std::fabs(highShelfDb * kShelfFactor) * s);
  const double m = std::fabs(gainDb * kShelfFactor) + kSineFloor;
  const double y = gainLinear * x + m * s;
  return oversample ? outFilter.Step(ch, y) : y;
}

double PlainChain::Frame(int ch, double x)
{
  const double s = PlainSine(x);
  const double first = Pass(ch, x, s);
  return oversample ? Pass(ch, x, s) : first;
}

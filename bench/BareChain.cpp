#include "bench/BareChain.h"

#include "math/SineTerm.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{

const double kHpfHz[] = {1, 30, 50, 80, 160, 300};
const double kLowShelfHz[] = {35, 60, 110, 220};
const double kMid1Hz[] = {150, 180, 240, 400, 820, 1200};
const double kMid2Hz[] = {220, 315, 640, 2500, 3150, 6000, 8000};

// Zero, subnormal, infinite and NaN values become +0.
inline double Flush(double v)
{
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const uint64_t exponent = bits & 0x7FF0000000000000u;
  return exponent == 0 || exponent == 0x7FF0000000000000u ? 0.0 : v;
}

template <BareChain::Sine kSine>
inline double SineOfClipped(double x)
{
  if (kSine == BareChain::Sine::Own) return crmath::SineTerm(x);
  return std::sin(x > -1.0 ? (x < 1.0 ? x : 1.0) : -1.0);
}

} // namespace

// Designed through EqFilter so that the coefficients carry the plug-in's
// bits; only the processing is the bare loop's own.
void BareChain::Design(Section section, FilterKind kind, int rate, double freq, double q,
                       double slope, double gainDb)
{
  EqFilter filter;
  filter.kind = kind;
  filter.sampleRate = rate;
  filter.freq = freq;
  filter.gainDb = 0;
  if (slope > 0)
    filter.SetSlope(slope);
  else
    filter.q = q;
  filter.gainDb = gainDb;
  filter.Compute();
  coefficients[section] = {filter.b0, filter.b1, filter.b2, filter.a1, filter.a2};
}

BareChain::BareChain(const BenchSettings& p, double sampleRate, Sine sineTerm) : sine(sineTerm)
{
  const int base = static_cast<int>(sampleRate);
  const bool oversample = p[ParamOversample] != 0;
  const int rate = oversample ? 2 * base : base;
  const double corner = sampleRate * 0.5434782608695652;
  Design(In, FilterKind::LowPass, 2 * base, corner, 0, 1, 0);
  Design(Out, FilterKind::LowPass, 2 * base, corner, 0, 1, 0);
  Design(Hpf, FilterKind::HighPass, rate, kHpfHz[int(p[ParamHpf])], 0, 0.7, 0);
  Design(LowShelf, FilterKind::LowShelf, rate, kLowShelfHz[int(p[ParamLowShelfFreq])], 0, 2,
         p[ParamLowShelfLevel]);
  Design(Mid1, FilterKind::Peaking, rate, kMid1Hz[int(p[ParamMid1Freq])], 0.5, 0,
         p[ParamMid1Level]);
  Design(Mid2, FilterKind::Peaking, rate, kMid2Hz[int(p[ParamMid2Freq])], 0.5, 0,
         p[ParamMid2Level]);
  Design(HighShelf, FilterKind::HighShelf, rate, 12000, 0, 0.4, p[ParamHighShelfLevel]);

  runs[In] = runs[Out] = oversample;
  runs[Hpf] = p[ParamHpf] != 0;
  const Section bands[] = {LowShelf, Mid1, Mid2, HighShelf};
  const EqParam levels[] = {ParamLowShelfLevel, ParamMid1Level, ParamMid2Level,
                            ParamHighShelfLevel};
  for (int b = 0; b < 4; ++b) runs[bands[b]] = p[levels[b]] != 0;
  amounts[LowShelf] = p[ParamLowShelfLevel] * 0.016666666666666666;
  amounts[Mid1] = std::fabs(p[ParamMid1Level] * 0.0125);
  amounts[Mid2] = std::fabs(p[ParamMid2Level] * 0.0125);
  amounts[HighShelf] = std::fabs(p[ParamHighShelfLevel] * 0.016666666666666666);
  gainLinear = crmath::Exp(p[ParamGain] * 0.1151292546497);
  outputAmount = std::fabs(p[ParamGain] * 0.016666666666666666) + 0.01;
}

// One section on one channel.
inline double Step(const BareChain::Coefficients& k, BareChain::History& h, double v)
{
  const double x = Flush(v);
  const double x1 = h.x1, y1 = h.y1;
  const double y = Flush(k.b0 * x + k.b1 * x1 + k.b2 * h.x2 - k.a1 * y1 - k.a2 * h.y2);
  h.x2 = x1;
  h.x1 = x;
  h.y2 = y1;
  h.y1 = y;
  return y;
}

// Everything the loop reads lives in locals for the block, so that nothing
// the outputs are written through can alias it; the right channel is the
// left's code again, for stereo only.
template <class Sample, int Channels, BareChain::Sine kSine>
void BareChain::Loop(Sample** inputs, Sample** outputs, int frames)
{
  constexpr bool kStereo = Channels == 2;
  const Coefficients kIn = coefficients[In], kOut = coefficients[Out], kHpf = coefficients[Hpf],
                     kLow = coefficients[LowShelf], kMid1 = coefficients[Mid1],
                     kMid2 = coefficients[Mid2], kHigh = coefficients[HighShelf];
  History hIn[2], hOut[2], hHpf[2], hLow[2], hMid1[2], hMid2[2], hHigh[2];
  for (int c = 0; c < 2; ++c)
  {
    hIn[c] = history[In][c], hOut[c] = history[Out][c], hHpf[c] = history[Hpf][c];
    hLow[c] = history[LowShelf][c], hMid1[c] = history[Mid1][c], hMid2[c] = history[Mid2][c];
    hHigh[c] = history[HighShelf][c];
  }
  const bool oversample = runs[In], hpfOn = runs[Hpf], lowOn = runs[LowShelf], mid1On = runs[Mid1],
             mid2On = runs[Mid2], highOn = runs[HighShelf];
  const double aLow = amounts[LowShelf], aMid1 = amounts[Mid1], aMid2 = amounts[Mid2],
               aHigh = amounts[HighShelf], gain = gainLinear, m = outputAmount;
  const Sample* inL = inputs[0];
  const Sample* inR = inputs[kStereo ? 1 : 0];
  Sample* outL = outputs[0];
  Sample* outR = outputs[kStereo ? 1 : 0];

  for (int i = 0; i < frames; ++i)
  {
    const double xL = inL[i], xR = kStereo ? double(inR[i]) : 0.0;
    const double sL = SineOfClipped<kSine>(xL), sR = kStereo ? SineOfClipped<kSine>(xR) : 0.0;
    double yL = 0, yR = 0;
    for (int pass = oversample ? 0 : 1; pass < 2; ++pass)
    {
      double l = xL, r = xR;
      auto section = [&](const Coefficients& k, History(&h)[2])
      {
        l = Step(k, h[0], l);
        if (kStereo) r = Step(k, h[1], r);
      };
      auto band = [&](double amount, const Coefficients& k, History(&h)[2])
      {
        l = l + amount * sL;
        if (kStereo) r = r + amount * sR;
        section(k, h);
      };
      if (oversample) section(kIn, hIn);
      if (hpfOn) section(kHpf, hHpf);
      if (lowOn) band(aLow, kLow, hLow);
      if (mid1On) band(aMid1, kMid1, hMid1);
      if (mid2On) band(aMid2, kMid2, hMid2);
      if (highOn) band(aHigh, kHigh, hHigh);
      l = gain * l + m * sL;
      if (kStereo) r = gain * r + m * sR;
      if (oversample) section(kOut, hOut);
      yL = l, yR = r;
    }
    outL[i] = static_cast<Sample>(yL);
    if (kStereo) outR[i] = static_cast<Sample>(yR);
  }

  for (int c = 0; c < 2; ++c)
  {
    history[In][c] = hIn[c], history[Out][c] = hOut[c], history[Hpf][c] = hHpf[c];
    history[LowShelf][c] = hLow[c], history[Mid1][c] = hMid1[c], history[Mid2][c] = hMid2[c];
    history[HighShelf][c] = hHigh[c];
  }
}

template <class Sample>
void BareChain::Dispatch(Sample** inputs, Sample** outputs, int channels, int frames)
{
  const bool own = sine == Sine::Own;
  if (channels == 2)
    own ? Loop<Sample, 2, Sine::Own>(inputs, outputs, frames)
        : Loop<Sample, 2, Sine::CLibrary>(inputs, outputs, frames);
  else
    own ? Loop<Sample, 1, Sine::Own>(inputs, outputs, frames)
        : Loop<Sample, 1, Sine::CLibrary>(inputs, outputs, frames);
}

void BareChain::Process(double** inputs, double** outputs, int channels, int frames)
{
  Dispatch(inputs, outputs, channels, frames);
}

void BareChain::Process(float** inputs, float** outputs, int channels, int frames)
{
  Dispatch(inputs, outputs, channels, frames);
}

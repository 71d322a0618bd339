#include "tests/plug/HostedChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

using namespace plain;

namespace
{

using Complex = std::complex<double>;

constexpr double kRate = 44100;
// Small enough that the sine of the input is the input to about 1e-5.
constexpr double kAmplitude = 0.01;
constexpr double kBoostDb = 12;

// One band in use, and the input tone at its centre or corner frequency.
struct Band
{
  std::string what;
  ChainSettings settings;
  BiquadShape shape;
  double hz, q, gainDb;
  double amount; // of the sine term, added before the band
};

// The chain with one band as a linear system (the sine of a small input is
// the input), from the cookbook coefficients computed here. With
// oversampling each input is held for two samples at twice the rate, runs
// through the low-pass, the band and the low-pass again, and the second
// sample is kept: the response is that of the even and odd halves of the
// impulse response added.
Complex ExpectedResponse(const Band& band, double baseRate = kRate)
{
  const bool oversampled = band.settings[ParamOversample] != 0;
  const double rate = oversampled ? 2 * baseRate : baseRate;
  PlainBiquad section;
  section.Design(band.shape, band.hz * kRadiansPerHz / rate, band.q, band.gainDb);
  const double w = band.hz * kRadiansPerHz / rate;
  const Complex z = std::polar(1.0, w);
  if (!oversampled) return section.Response(z) * (1 + band.amount) + kSineFloor;

  PlainBiquad lowPass;
  lowPass.Design(BiquadShape::LowPass, kOversampleW0, kOversampleQ);
  auto g = [&](Complex at)
  {
    const Complex lp = lowPass.Response(at);
    return lp * (section.Response(at) * (lp + band.amount) + kSineFloor);
  };
  return 0.5 * (g(z) * (1.0 + z) + g(-z) * (1.0 - z));
}

// Drives a tone at the band's frequency through the plug-in for a second,
// then fits a sine and a cosine to the next half second. The plug-in is set
// up at 44.1 kHz and only then moved to the rate.
double MeasuredAmplitude(const Band& band, double rate = kRate)
{
  HostedChain host;
  host.Load(band.settings);
  if (rate != kRate) host.Dispatch(effSetSampleRate, 0, 0, nullptr, float(rate));
  const int settle = int(rate), fit = int(rate) / 2;
  const double w = band.hz * kRadiansPerHz / rate;
  Channels tone(2, std::vector<double>(settle + fit));
  for (int i = 0; i < settle + fit; ++i) tone[0][i] = tone[1][i] = kAmplitude * std::sin(w * i);
  const Channels out = host.Process(ProcessEntry::Double, tone);
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (int i = settle; i < settle + fit; ++i)
  {
    const double s = std::sin(w * i), c = std::cos(w * i), y = out[0][i];
    EXPECT_EQ(out[1][i], y) << band.what << ": the channels differ";
    ss += s * s, sc += s * c, cc += c * c, ys += y * s, yc += y * c;
  }
  const double det = ss * cc - sc * sc;
  return std::hypot((ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det);
}

ChainSettings With(std::initializer_list<std::pair<EqParam, double>> values)
{
  ChainSettings s = DefaultSettings();
  for (const auto& [param, value] : values) s[param] = value;
  return s;
}

std::vector<Band> Bands()
{
  std::vector<Band> bands;
  const double shelfAmount = kBoostDb * kShelfFactor, peakAmount = kBoostDb * kPeakFactor;
  for (int i = 0; i < 4; ++i)
    bands.push_back({"low shelf at " + std::to_string(int(kLowShelfHz[i])),
                     With({{ParamLowShelfFreq, i}, {ParamLowShelfLevel, kBoostDb}}),
                     BiquadShape::LowShelf, kLowShelfHz[i], kLowShelfQ, kBoostDb, shelfAmount});
  for (int i = 0; i < 6; ++i)
    bands.push_back({"mid 1 at " + std::to_string(int(kMid1Hz[i])),
                     With({{ParamMid1Freq, i}, {ParamMid1Level, kBoostDb}}), BiquadShape::Peak,
                     kMid1Hz[i], kMidQ, kBoostDb, peakAmount});
  for (int i = 0; i < 7; ++i)
    bands.push_back({"mid 2 at " + std::to_string(int(kMid2Hz[i])),
                     With({{ParamMid2Freq, i}, {ParamMid2Level, kBoostDb}}), BiquadShape::Peak,
                     kMid2Hz[i], kMidQ, kBoostDb, peakAmount});
  for (int i = 1; i < 6; ++i)
    bands.push_back({"high-pass at " + std::to_string(int(kHpfHz[i])), With({{ParamHpf, i}}),
                     BiquadShape::HighPass, kHpfHz[i], kHpfQ, 0, 0});
  bands.push_back({"high shelf", With({{ParamHighShelfLevel, kBoostDb}}), BiquadShape::HighShelf,
                   kHighShelfHz, kHighShelfQ, kBoostDb, shelfAmount});
  bands.push_back({"mid 2 cut at 2500", With({{ParamMid2Level, -kBoostDb}}), BiquadShape::Peak,
                   2500, kMidQ, -kBoostDb, peakAmount});
  bands.push_back({"low shelf cut at 110",
                   With({{ParamLowShelfFreq, 2}, {ParamLowShelfLevel, -kBoostDb}}),
                   BiquadShape::LowShelf, 110, kLowShelfQ, -kBoostDb, -shelfAmount});
  // Oversampled: the band runs at 88200 Hz between the two low-passes.
  bands.push_back({"mid 1 at 820, oversampled",
                   With({{ParamMid1Freq, 4}, {ParamMid1Level, kBoostDb}, {ParamOversample, 1}}),
                   BiquadShape::Peak, 820, kMidQ, kBoostDb, peakAmount});
  bands.push_back({"high shelf, oversampled",
                   With({{ParamHighShelfLevel, kBoostDb}, {ParamOversample, 1}}),
                   BiquadShape::HighShelf, kHighShelfHz, kHighShelfQ, kBoostDb, shelfAmount});
  bands.push_back({"high-pass at 80, oversampled", With({{ParamHpf, 3}, {ParamOversample, 1}}),
                   BiquadShape::HighPass, 80, kHpfQ, 0, 0});
  return bands;
}

} // namespace

TEST(ChainResponse, EachBandHasTheCookbookGainAtItsFrequency)
{
  for (const Band& band : Bands())
  {
    const double expected = std::abs(ExpectedResponse(band)) * kAmplitude;
    EXPECT_NEAR(MeasuredAmplitude(band), expected, expected * 2e-5) << band.what;
  }
}

TEST(ChainResponse, APeakAtItsCentreGivesItsFullGain)
{
  // The cookbook peak is real at its centre: 10^(g/20), whatever its Q.
  for (const Band& band : Bands())
  {
    if (band.shape != BiquadShape::Peak || band.settings[ParamOversample] != 0) continue;
    const double peak = std::pow(10.0, band.gainDb / 20);
    EXPECT_NEAR(std::abs(ExpectedResponse(band)), peak * (1 + band.amount) + kSineFloor, 1e-12)
        << band.what;
  }
}

TEST(ChainResponse, AfterARateChangeEachBandSitsAtItsLabel)
{
  // One of each kind of section, mid 1 at the 400 Hz a stale design moved
  // to 870.7 Hz, and one oversampled.
  const std::string wanted[] = {"low shelf at 110", "mid 1 at 400", "mid 2 at 6000",
                                "high-pass at 80",  "high shelf",   "mid 1 at 820, oversampled"};
  const std::vector<Band> bands = Bands();
  for (const std::string& what : wanted)
  {
    const auto band =
        std::find_if(bands.begin(), bands.end(), [&](const Band& b) { return b.what == what; });
    ASSERT_NE(band, bands.end()) << what;
    const double expected = std::abs(ExpectedResponse(*band, 96000)) * kAmplitude;
    EXPECT_NEAR(MeasuredAmplitude(*band, 96000), expected, expected * 2e-5) << what;
  }
}

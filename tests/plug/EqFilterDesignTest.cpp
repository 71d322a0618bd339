#include "tests/plug/DesignedFilter.h"
#include "tests/support/DoubleBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <utility>

namespace
{

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// |H(e^jw)| of the section's coefficients, evaluated in extended precision.
long double Magnitude(const EqFilter& f, long double w)
{
  using Complex = std::complex<long double>;
  const Complex z1 = std::polar(1.0L, -w);
  const Complex z2 = z1 * z1;
  const Complex numerator = (long double)f.b0 + (long double)f.b1 * z1 + (long double)f.b2 * z2;
  const Complex denominator = (long double)f.a0 + (long double)f.a1 * z1 + (long double)f.a2 * z2;
  return std::abs(numerator / denominator);
}

} // namespace

TEST(EqFilterDesign, DefaultIsAUnityPeakAt1000Hz)
{
  const EqFilter filter;
  EXPECT_EQ(filter.kind, FilterKind::Peaking);
  EXPECT_EQ(filter.q, 1.0);
  EXPECT_EQ(filter.slope, 1.0);
  EXPECT_EQ(filter.freq, 1000.0);
  EXPECT_EQ(filter.gainDb, 0.0);
  EXPECT_EQ(filter.sampleRate, 44100);
  EXPECT_EQ(filter.amp, 1.0);
  EXPECT_EQ(filter.a0, 1.0);
  // With A = 1 the peak's numerator and denominator coincide.
  EXPECT_EQ(filter.b0, 1.0);
  EXPECT_EQ(filter.b1, filter.a1);
  EXPECT_EQ(filter.b2, filter.a2);
  for (double h : {filter.x1L, filter.x2L, filter.x1R, filter.x2R, filter.y1L, filter.y2L,
                   filter.y1R, filter.y2R})
    EXPECT_EQ(h, 0.0);
}

TEST(EqFilterDesign, DerivedAngleOfTheOversamplingLowPass)
{
  // The oversampling filters' corner at a 44100 Hz base rate.
  const EqFilter filter =
      DesignedFilter(FilterKind::LowPass, 23967.391304347824, 0.7071067811865475, 0, 88200);
  EXPECT_DOUBLE_EQ(filter.w0, 1.7073873117335832);
  // cos and sin of that angle, correctly rounded (mpmath).
  EXPECT_EQ(filter.cosW0, -0x1.16de8a4564f05p-3);
  EXPECT_EQ(filter.sinW0, 0x1.fb3b3035aa6cdp-1);
  EXPECT_EQ(filter.alpha, filter.sinW0 / (filter.q * 2));
}

struct SlopeCase
{
  FilterKind kind;
  double gainDb;
  double slope;
  double expectedQ;
};

TEST(EqFilterDesign, SetSlopeAtUnityGainGivesSquareRootOfHalfTheSlope)
{
  const SlopeCase cases[] = {
      {FilterKind::LowPass, 0, 1, 0.7071067811865475},
      {FilterKind::LowPass, 0, 0.7, 0.5916079783099616},
      {FilterKind::HighPass, 0, 0.7, 0.5916079783099616},
      {FilterKind::LowShelf, 0, 2, 1},
      {FilterKind::HighShelf, 0, 0.4, 0.4472135954999579},
      {FilterKind::Peaking, 0, 2, 1},
      {FilterKind::Notch, 0, 1, 0.7071067811865475},
      // The low- and high-pass take no gain into their slope.
      {FilterKind::LowPass, 12, 1, 0.7071067811865475},
      {FilterKind::HighPass, -20, 0.7, 0.5916079783099616},
  };
  for (const SlopeCase& c : cases)
  {
    SCOPED_TRACE(testing::Message()
                 << "kind " << int(c.kind) << " gain " << c.gainDb << " S " << c.slope);
    EqFilter filter;
    filter.kind = c.kind;
    filter.gainDb = c.gainDb;
    filter.SetSlope(c.slope);
    EXPECT_EQ(filter.q, c.expectedQ);
    EXPECT_EQ(filter.slope, c.slope);
    EXPECT_EQ(filter.alpha, filter.sinW0 / (c.expectedQ * 2)) << "SetSlope recomputes";
  }
}

TEST(EqFilterDesign, SetSlopeWithGainFollowsTheCookbookShelfSlope)
{
  const SlopeCase cases[] = {
      {FilterKind::LowShelf, 12, 1, 0},  {FilterKind::HighShelf, -9, 0.4, 0},
      {FilterKind::Peaking, 6, 2, 0},    {FilterKind::BandPassPeak, 6, 0.5, 0},
      {FilterKind::AllPass, -3, 1.5, 0},
  };
  for (const SlopeCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " gain " << c.gainDb);
    EqFilter filter;
    filter.kind = c.kind;
    filter.gainDb = c.gainDb;
    filter.SetSlope(c.slope);
    // 1/Q = sqrt((A + 1/A)(1/S - 1) + 2), A the square root of the kind's amplitude.
    const bool peakOrShelf = c.kind >= FilterKind::Peaking;
    const long double a = std::pow(10.0L, c.gainDb / (peakOrShelf ? 80.0L : 40.0L));
    const long double q = 1 / std::sqrt((a + 1 / a) * (1 / (long double)c.slope - 1) + 2);
    EXPECT_NEAR(filter.q, q, 1e-14);
  }
}

TEST(EqFilterDesign, SetSlopeKeepsQWhenTheKindChangesLater)
{
  EqFilter filter;
  filter.SetSlope(2);
  ASSERT_EQ(filter.q, 1.0);
  filter.kind = FilterKind::LowShelf;
  filter.gainDb = 12;
  filter.Compute();
  EXPECT_EQ(filter.q, 1.0);
}

namespace
{

enum class At
{
  Dc,
  Centre,
  Nyquist,
  Elsewhere
};

// What the cookbook kPromises for each kind, with G the linear gain of gainDb.
struct ResponsePromise
{
  FilterKind kind;
  At at;
  long double (*expected)(long double G, long double q);
};

long double Zero(long double, long double)
{
  return 0;
}
long double One(long double, long double)
{
  return 1;
}
long double TheQ(long double, long double q)
{
  return q;
}
long double TheGain(long double G, long double)
{
  return G;
}
long double HalfTheGain(long double G, long double)
{
  return std::sqrt(G);
}

const ResponsePromise kPromises[] = {
    {FilterKind::LowPass, At::Dc, One},
    {FilterKind::LowPass, At::Centre, TheQ},
    {FilterKind::LowPass, At::Nyquist, Zero},
    {FilterKind::HighPass, At::Dc, Zero},
    {FilterKind::HighPass, At::Centre, TheQ},
    {FilterKind::HighPass, At::Nyquist, One},
    {FilterKind::BandPassSkirt, At::Dc, Zero},
    {FilterKind::BandPassSkirt, At::Centre, TheQ},
    {FilterKind::BandPassSkirt, At::Nyquist, Zero},
    {FilterKind::BandPassPeak, At::Dc, Zero},
    {FilterKind::BandPassPeak, At::Centre, One},
    {FilterKind::BandPassPeak, At::Nyquist, Zero},
    {FilterKind::Notch, At::Dc, One},
    {FilterKind::Notch, At::Centre, Zero},
    {FilterKind::Notch, At::Nyquist, One},
    {FilterKind::AllPass, At::Dc, One},
    {FilterKind::AllPass, At::Centre, One},
    {FilterKind::AllPass, At::Nyquist, One},
    {FilterKind::AllPass, At::Elsewhere, One},
    {FilterKind::Peaking, At::Dc, One},
    {FilterKind::Peaking, At::Centre, TheGain},
    {FilterKind::Peaking, At::Nyquist, One},
    {FilterKind::LowShelf, At::Dc, TheGain},
    {FilterKind::LowShelf, At::Centre, HalfTheGain},
    {FilterKind::LowShelf, At::Nyquist, One},
    {FilterKind::HighShelf, At::Dc, One},
    {FilterKind::HighShelf, At::Centre, HalfTheGain},
    {FilterKind::HighShelf, At::Nyquist, TheGain},
};

long double AngleOf(At at, long double centre)
{
  switch (at)
  {
    case At::Dc: return 0;
    case At::Centre: return centre;
    case At::Nyquist: return kPi;
    case At::Elsewhere: return centre * 0.37L + 0.5L;
  }
  return 0;
}

} // namespace

TEST(EqFilterDesign, MagnitudeResponseKeepsTheCookbookPromises)
{
  const int32_t rates[] = {44100, 96000};
  const double freqs[] = {30, 1000, 12000};
  const double qs[] = {0.5, 0.7071067811865476, 4};
  const double gains[] = {-20, -6, 0, 6, 20};
  for (const ResponsePromise& promise : kPromises)
    for (int32_t rate : rates)
      for (double freq : freqs)
        for (double q : qs)
          for (double gainDb : gains)
          {
            SCOPED_TRACE(testing::Message()
                         << "kind " << int(promise.kind) << " at " << int(promise.at) << ", "
                         << freq << " Hz of " << rate << ", Q " << q << ", " << gainDb << " dB");
            const EqFilter filter = DesignedFilter(promise.kind, freq, q, gainDb, rate);
            const long double centre = 2 * kPi * freq / rate;
            const long double linearGain = std::pow(10.0L, gainDb / 20.0L);
            const long double expected = promise.expected(linearGain, q);
            EXPECT_NEAR(Magnitude(filter, AngleOf(promise.at, centre)), expected,
                        1e-9L * std::max(1.0L, expected));
          }
}

TEST(EqFilterDesign, PeakAndShelvesAtZeroDecibelsAreFlat)
{
  for (FilterKind kind : {FilterKind::Peaking, FilterKind::LowShelf, FilterKind::HighShelf})
    for (double freq : {35.0, 360.0, 3200.0, 12000.0})
      for (double q : {0.4472135954999579, 0.5, 1.0, 3.0})
      {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", " << freq << " Hz, Q " << q);
        const EqFilter filter = DesignedFilter(kind, freq, q, 0, 44100);
        EXPECT_EQ(filter.amp, 1.0);
        for (long double w = 0; w < kPi; w += 0.05L)
          EXPECT_NEAR(Magnitude(filter, w), 1.0L, 1e-12L);
      }
}

// Designs far outside any control's range must not leave a non-finite
// coefficient behind, or every output from then on would be one too.
TEST(EqFilterDesign, ANonsenseDesignKeepsFiniteCoefficients)
{
  struct Case
  {
    const char* name;
    FilterKind kind;
    double freq, gainDb, slope;
  };
  const Case cases[] = {
      {"negative slope", FilterKind::LowShelf, 100, 6, -1},
      {"zero slope", FilterKind::HighShelf, 100, 6, 0},
      {"not-a-number frequency", FilterKind::LowPass, std::nan(""), 0, 1},
      {"overflowing gain", FilterKind::Peaking, 1000, 20000, 1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EqFilter filter;
    filter.kind = c.kind;
    filter.freq = c.freq;
    filter.gainDb = c.gainDb;
    filter.SetSlope(c.slope);
    for (double v :
         {filter.q, filter.amp, filter.b0, filter.b1, filter.b2, filter.a0, filter.a1, filter.a2})
      EXPECT_TRUE(std::isfinite(v)) << v;
    double left = 0.5;
    double right = -0.5;
    for (int i = 0; i < 4; ++i) filter.ProcessStereo(left, right);
    EXPECT_TRUE(std::isfinite(left) && std::isfinite(right));
  }
}

// A section redesigned again and again holds what one designed once at its
// last values holds, bit for bit, whatever angles came before: a repeated
// angle may keep its sine and cosine, a new one (-0 after +0 included) may not.
TEST(EqFilterDesign, ARedesignHoldsWhatAFreshDesignHolds)
{
  struct Step
  {
    double freq;
    int32_t sampleRate;
    double gainDb;
  };
  const Step steps[] = {{1000, 44100, 6},  {1000, 44100, -3}, {2000, 44100, -3},
                        {2000, 96000, -3}, {0.0, 44100, 0},   {-0.0, 44100, 0},
                        {0.0, 44100, 0},   {1000, 44100, 6},  {30000, 44100, 6}};
  EqFilter running;
  running.kind = FilterKind::BandPassSkirt;
  for (const Step& step : steps)
  {
    SCOPED_TRACE(std::to_string(step.freq) + " Hz at " + std::to_string(step.sampleRate));
    running.freq = step.freq;
    running.sampleRate = step.sampleRate;
    running.gainDb = step.gainDb;
    running.Compute();
    EqFilter fresh;
    fresh.kind = FilterKind::BandPassSkirt;
    fresh.freq = step.freq;
    fresh.sampleRate = step.sampleRate;
    fresh.gainDb = step.gainDb;
    fresh.Compute();
    const double EqFilter::*fields[] = {&EqFilter::w0,    &EqFilter::sinW0, &EqFilter::cosW0,
                                        &EqFilter::alpha, &EqFilter::amp,   &EqFilter::a0,
                                        &EqFilter::a1,    &EqFilter::a2,    &EqFilter::b0,
                                        &EqFilter::b1,    &EqFilter::b2};
    for (const auto field : fields) EXPECT_EQ(Bits(running.*field), Bits(fresh.*field));
  }
}

namespace
{

// The normalised cookbook coefficients at angle w, in extended precision.
struct LongCoefficients
{
  long double b0, b1, b2, a1, a2;
};

LongCoefficients CookbookAt(FilterKind kind, long double w, long double q, long double gainDb)
{
  const long double c = std::cos(w);
  const long double alpha = std::sin(w) / (2 * q);
  const long double A = std::pow(10.0L, gainDb / 40);
  const long double t = 2 * std::sqrt(A) * alpha;
  long double b0 = 0, b1 = 0, b2 = 0, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
  switch (kind)
  {
    case FilterKind::LowPass: b0 = b2 = (1 - c) / 2, b1 = 1 - c; break;
    case FilterKind::HighPass: b0 = b2 = (1 + c) / 2, b1 = -(1 + c); break;
    case FilterKind::Peaking:
      b0 = 1 + alpha * A, b1 = -2 * c, b2 = 1 - alpha * A;
      a0 = 1 + alpha / A, a2 = 1 - alpha / A;
      break;
    case FilterKind::LowShelf:
      b0 = A * ((A + 1) - (A - 1) * c + t), b1 = 2 * A * ((A - 1) - (A + 1) * c);
      b2 = A * ((A + 1) - (A - 1) * c - t);
      a0 = (A + 1) + (A - 1) * c + t, a1 = -2 * ((A - 1) + (A + 1) * c);
      a2 = (A + 1) + (A - 1) * c - t;
      break;
    case FilterKind::HighShelf:
      b0 = A * ((A + 1) + (A - 1) * c + t), b1 = -2 * A * ((A - 1) + (A + 1) * c);
      b2 = A * ((A + 1) + (A - 1) * c - t);
      a0 = (A + 1) - (A - 1) * c + t, a1 = 2 * ((A - 1) - (A + 1) * c);
      a2 = (A + 1) - (A - 1) * c - t;
      break;
    default: ADD_FAILURE() << "no reference for kind " << int(kind);
  }
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

} // namespace

// Past 0.45 of the rate a design takes the angle 0.9 pi, where the cookbook
// section is still stable; below it the angle is the frequency's own.
TEST(EqFilterDesign, AnAngleAboveNinetyPercentOfNyquistIsHeldThere)
{
  constexpr long double kHighestW0 = 0.9L * kPi;
  struct Case
  {
    const char* name;
    FilterKind kind;
    double freq, q, gainDb;
    int32_t sampleRate;
    bool held;
  };
  const Case cases[] = {
      {"high shelf at 22.05 kHz", FilterKind::HighShelf, 12000, 0.4472135954999579, 12, 22050,
       true},
      {"high shelf at 8 kHz", FilterKind::HighShelf, 12000, 0.4472135954999579, -20, 8000, true},
      {"high shelf oversampled at 11.025 kHz", FilterKind::HighShelf, 12000, 0.4472135954999579, 9,
       22050, true},
      {"8 kHz peak at 8 kHz", FilterKind::Peaking, 8000, 0.5, 6, 8000, true},
      {"6 kHz peak at 8 kHz", FilterKind::Peaking, 6000, 0.5, -15, 8000, true},
      {"low-pass past Nyquist", FilterKind::LowPass, 30000, 0.7071067811865475, 0, 44100, true},
      {"high-pass just past the angle", FilterKind::HighPass, 9922.5 * (1 + 1e-9),
       0.5916079783099616, 0, 22050, true},
      {"low shelf at Nyquist", FilterKind::LowShelf, 4000, 1, 6, 8000, true},
      {"high-pass just below the angle", FilterKind::HighPass, 9922.5 * (1 - 1e-9),
       0.5916079783099616, 0, 22050, false},
      {"3.15 kHz peak at 8 kHz", FilterKind::Peaking, 3150, 0.5, 6, 8000, false},
      {"high shelf at 32 kHz", FilterKind::HighShelf, 12000, 0.4472135954999579, 12, 32000, false},
      {"oversampling low-pass at 8 kHz", FilterKind::LowPass, 8000 * 0.5434782608695652,
       0.7071067811865475, 0, 16000, false},
      {"oversampling low-pass at 44.1 kHz", FilterKind::LowPass, 23967.391304347824,
       0.7071067811865475, 0, 88200, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const EqFilter filter = DesignedFilter(c.kind, c.freq, c.q, c.gainDb, c.sampleRate);
    const long double own = 2 * kPi * c.freq / c.sampleRate;
    ASSERT_EQ(own > kHighestW0, c.held) << "the case is on the wrong side";
    const long double w = c.held ? kHighestW0 : own;
    EXPECT_NEAR(filter.w0, w, 1e-15L);
    EXPECT_NEAR(filter.cosW0, std::cos(w), 1e-15L);
    EXPECT_NEAR(filter.sinW0, std::sin(w), 1e-15L);
    const LongCoefficients expected = CookbookAt(c.kind, w, c.q, c.gainDb);
    const std::pair<double, long double> coefficients[] = {{filter.b0, expected.b0},
                                                           {filter.b1, expected.b1},
                                                           {filter.b2, expected.b2},
                                                           {filter.a1, expected.a1},
                                                           {filter.a2, expected.a2}};
    for (const auto& [got, want] : coefficients)
      EXPECT_NEAR(got, want, 1e-14L * std::max(1.0L, std::fabs(want)));
    EXPECT_EQ(filter.a0, 1.0);
  }
}

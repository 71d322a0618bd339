#include "tests/plug/DesignedFilter.h"
#include "tests/support/DoubleBits.h"
#include "math/CrMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double quietNan = std::numeric_limits<double>::quiet_NaN();
constexpr double smallestSubnormal = std::numeric_limits<double>::denorm_min();
constexpr uint64_t kPositiveZeroBits = 0;

bool IsSubnormal(double value)
{
  return std::fpclassify(value) == FP_SUBNORMAL;
}

// Only normal numbers survive; everything else becomes +0.
double PlainFlush(double value)
{
  return std::fpclassify(value) == FP_NORMAL ? value : 0.0;
}

// A cookbook biquad in direct form I, written apart from EqFilter.
class PlainSection
{
public:
  PlainSection(FilterKind kind, double f0, double Q, double dBgain, int fs)
  {
    const double w0 = f0 * 6.283185307179586 / fs;
    const double c = crmath::Cos(w0);
    const double s = crmath::Sin(w0);
    const double alpha = s / (Q * 2);
    const double A = kind >= FilterKind::Peaking ? crmath::Exp(dBgain * 0.05756462732485115) : 1;
    const double sqrtA = std::sqrt(A);
    double b[3] = {}, a[3] = {};
    switch (kind)
    {
      case FilterKind::LowPass:
        b[0] = (1 - c) / 2;
        b[1] = 1 - c;
        b[2] = (1 - c) / 2;
        a[0] = 1 + alpha;
        a[1] = -2 * c;
        a[2] = 1 - alpha;
        break;
      case FilterKind::HighPass:
        b[0] = (1 + c) / 2;
        b[1] = -(1 + c);
        b[2] = (1 + c) / 2;
        a[0] = 1 + alpha;
        a[1] = -2 * c;
        a[2] = 1 - alpha;
        break;
      case FilterKind::BandPassSkirt:
        b[0] = s / 2;
        b[1] = 0;
        b[2] = -s / 2;
        a[0] = 1 + alpha;
        a[1] = -2 * c;
        a[2] = 1 - alpha;
        break;
      case FilterKind::BandPassPeak:
        b[0] = alpha;
        b[1] = 0;
        b[2] = -alpha;
        a[0] = 1 + alpha;
        a[1] = -2 * c;
        a[2] = 1 - alpha;
        break;
      case FilterKind::Notch:
        b[0] = 1;
        b[1] = -2 * c;
        b[2] = 1;
        a[0] = 1 + alpha;
        a[1] = -2 * c;
        a[2] = 1 - alpha;
        break;
      case FilterKind::AllPass:
        b[0] = 1 - alpha;
        b[1] = -2 * c;
        b[2] = 1 + alpha;
        a[0] = 1 + alpha;
        a[1] = -2 * c;
        a[2] = 1 - alpha;
        break;
      case FilterKind::Peaking:
        b[0] = 1 + alpha * A;
        b[1] = -2 * c;
        b[2] = 1 - alpha * A;
        a[0] = 1 + alpha / A;
        a[1] = -2 * c;
        a[2] = 1 - alpha / A;
        break;
      case FilterKind::LowShelf:
        b[0] = A * ((A + 1) - (A - 1) * c + 2 * sqrtA * alpha);
        b[1] = 2 * A * ((A - 1) - (A + 1) * c);
        b[2] = A * ((A + 1) - (A - 1) * c - 2 * sqrtA * alpha);
        a[0] = (A + 1) + (A - 1) * c + 2 * sqrtA * alpha;
        a[1] = -2 * ((A - 1) + (A + 1) * c);
        a[2] = (A + 1) + (A - 1) * c - 2 * sqrtA * alpha;
        break;
      case FilterKind::HighShelf:
        b[0] = A * ((A + 1) + (A - 1) * c + 2 * sqrtA * alpha);
        b[1] = -2 * A * ((A - 1) + (A + 1) * c);
        b[2] = A * ((A + 1) + (A - 1) * c - 2 * sqrtA * alpha);
        a[0] = (A + 1) - (A - 1) * c + 2 * sqrtA * alpha;
        a[1] = 2 * ((A - 1) - (A + 1) * c);
        a[2] = (A + 1) - (A - 1) * c - 2 * sqrtA * alpha;
        break;
    }
    const double scale = 1 / a[0];
    b0 = PlainFlush(b[0] * scale);
    b1 = PlainFlush(b[1] * scale);
    b2 = PlainFlush(b[2] * scale);
    a1 = PlainFlush(a[1] * scale);
    a2 = PlainFlush(a[2] * scale);
  }

  double Run(double in)
  {
    const double x = PlainFlush(in);
    const double y = PlainFlush(b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

private:
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

struct Design
{
  double freq, q, gainDb;
  int32_t sampleRate;
};

EqFilter Designed(FilterKind kind, const Design& d)
{
  return DesignedFilter(kind, d.freq, d.q, d.gainDb, d.sampleRate);
}

// Noise, with tiny and signed-zero samples mixed in and a silent tail.
std::vector<double> TestSignal(unsigned seed)
{
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> noise(-1.5, 1.5);
  std::vector<double> signal(6000, 0.0);
  for (size_t i = 0; i < 3000; ++i) signal[i] = noise(random);
  signal[10] = smallestSubnormal;
  signal[11] = -0.0;
  signal[12] = -DBL_MIN / 3;
  signal[13] = DBL_MIN;
  return signal;
}

const FilterKind kAllKinds[] = {
    FilterKind::LowPass,      FilterKind::HighPass, FilterKind::BandPassSkirt,
    FilterKind::BandPassPeak, FilterKind::Notch,    FilterKind::AllPass,
    FilterKind::Peaking,      FilterKind::LowShelf, FilterKind::HighShelf,
};

const Design kDesigns[] = {
    {1000, 0.7071067811865475, 6, 44100},
    {60, 2, -12, 48000},
    {360, 0.5, -19.5, 44100},
    {12000, 0.4472135954999579, 20, 88200},
    {23967.391304347824, 0.7071067811865475, 0, 88200},
};

} // namespace

// Runs a fresh section of every kind and design, and its plain twin, through check.
template <typename Check>
void ForEveryKindAndDesign(Check check)
{
  for (FilterKind kind : kAllKinds)
    for (const Design& d : kDesigns)
    {
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", " << d.freq << " Hz");
      check(Designed(kind, d), PlainSection(kind, d.freq, d.q, d.gainDb, d.sampleRate));
    }
}

TEST(EqFilterProcess, MonoMatchesAPlainCookbookSectionBitForBit)
{
  const std::vector<double> signal = TestSignal(1);
  ForEveryKindAndDesign(
      [&](EqFilter filter, PlainSection plain)
      {
        for (size_t i = 0; i < signal.size(); ++i)
        {
          double sample = signal[i];
          filter.ProcessMono(sample);
          ASSERT_EQ(Bits(sample), Bits(plain.Run(signal[i]))) << "sample " << i;
        }
      });
}

TEST(EqFilterProcess, StereoMatchesTwoPlainCookbookSectionsBitForBit)
{
  const std::vector<double> leftSignal = TestSignal(2);
  const std::vector<double> rightSignal = TestSignal(3);
  ForEveryKindAndDesign(
      [&](EqFilter filter, PlainSection plainLeft)
      {
        PlainSection plainRight = plainLeft;
        for (size_t i = 0; i < leftSignal.size(); ++i)
        {
          double left = leftSignal[i];
          double right = rightSignal[i];
          filter.ProcessStereo(left, right);
          ASSERT_EQ(Bits(left), Bits(plainLeft.Run(leftSignal[i]))) << "sample " << i;
          ASSERT_EQ(Bits(right), Bits(plainRight.Run(rightSignal[i]))) << "sample " << i;
        }
      });
}

TEST(EqFilterProcess, UnityPeakAndShelvesPassASignalThrough)
{
  const std::vector<double> signal = TestSignal(4);
  for (FilterKind kind : {FilterKind::Peaking, FilterKind::LowShelf, FilterKind::HighShelf})
    for (const Design& d : kDesigns)
    {
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", " << d.freq << " Hz");
      EqFilter filter = Designed(kind, {d.freq, d.q, 0, d.sampleRate});
      for (double in : signal)
      {
        double sample = in;
        filter.ProcessMono(sample);
        ASSERT_NEAR(sample, in, 1e-12);
      }
    }
}

namespace
{

struct FlushCase
{
  const char* name;
  double input;
  uint64_t expectedBits;
};

const FlushCase kFlushCases[] = {
    {"+0", 0.0, kPositiveZeroBits},
    {"-0", -0.0, kPositiveZeroBits},
    {"smallest subnormal", smallestSubnormal, kPositiveZeroBits},
    {"largest negative subnormal", -(DBL_MIN - smallestSubnormal), kPositiveZeroBits},
    {"smallest normal", DBL_MIN, Bits(DBL_MIN)},
    {"negative smallest normal", -DBL_MIN, Bits(-DBL_MIN)},
    {"one", 1.0, Bits(1.0)},
    {"largest", DBL_MAX, Bits(DBL_MAX)},
    {"+infinity", infinity, kPositiveZeroBits},
    {"-infinity", -infinity, kPositiveZeroBits},
    {"quiet NaN", quietNan, kPositiveZeroBits},
    {"negative signalling NaN", FromBits(0xFFF0000000000001u), kPositiveZeroBits},
};

// b0 = 1 and nothing else: the output is the flushed input.
EqFilter PassThrough()
{
  EqFilter filter;
  filter.b0 = 1;
  filter.b1 = filter.b2 = filter.a1 = filter.a2 = 0;
  return filter;
}

} // namespace

TEST(EqFilterFlush, KeepsOnlyNormalNumbers)
{
  for (const FlushCase& c : kFlushCases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bits(EqFilter::Flush(c.input)), c.expectedBits);
  }
}

TEST(EqFilterFlush, InputsAreFlushedBeforeTheyReachOutputAndHistory)
{
  for (const FlushCase& c : kFlushCases)
  {
    SCOPED_TRACE(c.name);
    EqFilter filter = PassThrough();
    double mono = c.input;
    filter.ProcessMono(mono);
    EXPECT_EQ(Bits(mono), c.expectedBits);
    EXPECT_EQ(Bits(filter.x1L), c.expectedBits);
    EXPECT_EQ(Bits(filter.y1L), c.expectedBits);

    double left = 0.5;
    double right = c.input;
    filter.ProcessStereo(left, right);
    EXPECT_EQ(Bits(right), c.expectedBits);
    EXPECT_EQ(Bits(filter.x1R), c.expectedBits);
    EXPECT_EQ(Bits(filter.y1R), c.expectedBits);
    EXPECT_EQ(left, 0.5);
  }
}

TEST(EqFilterFlush, OutputsThatAreNotNormalAreDeliveredAndKeptAsPositiveZero)
{
  struct Case
  {
    const char* name;
    double b0, b1, b2;
    double input;
  };
  const Case cases[] = {
      {"subnormal", 0.5, 0, 0, DBL_MIN},
      {"negative zero", -1, -1, -1, 0.0},
      {"overflow", 2, 0, 0, DBL_MAX},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EqFilter filter = PassThrough();
    filter.b0 = c.b0;
    filter.b1 = c.b1;
    filter.b2 = c.b2;
    double sample = c.input;
    filter.ProcessMono(sample);
    EXPECT_EQ(Bits(sample), kPositiveZeroBits);
    EXPECT_EQ(Bits(filter.y1L), kPositiveZeroBits);
  }
}

// Flushing to zero near the zero crossings keeps a resonant section ringing at
// about 1e-305 instead of letting it die: inaudible, and never subnormal.
TEST(EqFilterFlush, SilenceAfterALoudSignalFadesWithoutSubnormals)
{
  const struct
  {
    FilterKind kind;
    Design design;
    bool settlesOnZero;
  } cases[] = {
      {FilterKind::LowPass, {1000, 0.7071067811865475, 0, 44100}, true},
      {FilterKind::LowShelf, {35, 1, -20, 44100}, true},
      {FilterKind::AllPass, {100, 0.5, 0, 96000}, true},
      {FilterKind::Peaking, {40, 4, 20, 44100}, false},
  };
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> noise(-1, 1);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
    EqFilter filter = Designed(c.kind, c.design);
    for (int i = 0; i < 4096; ++i)
    {
      double left = noise(random);
      double right = -left;
      filter.ProcessStereo(left, right);
    }
    long zeroRun = 0;
    double loudest = 0;
    for (long i = 0; i < 4000000 && zeroRun < 1000; ++i)
    {
      double left = 0.0;
      double right = 0.0;
      filter.ProcessStereo(left, right);
      for (double v : {left, right, filter.y1L, filter.y2L, filter.y1R, filter.y2R})
        ASSERT_FALSE(IsSubnormal(v)) << "sample " << i;
      zeroRun =
          Bits(left) == kPositiveZeroBits && Bits(right) == kPositiveZeroBits ? zeroRun + 1 : 0;
      loudest = i % 1000 == 0 ? 0 : std::max({loudest, std::fabs(left), std::fabs(right)});
    }
    EXPECT_LT(loudest, 1e-300);
    if (c.settlesOnZero)
    {
      EXPECT_EQ(zeroRun, 1000) << "the tail never settled on +0";
    }
  }
}

TEST(EqFilterFlush, ANonFiniteInputIsTakenAsZeroAndDoesNotPoisonTheSection)
{
  const std::vector<double> signal = TestSignal(6);
  const size_t hit = 100;
  for (double poison : {quietNan, infinity, -infinity})
    for (FilterKind kind : kAllKinds)
    {
      SCOPED_TRACE(testing::Message() << poison << " into kind " << int(kind));
      EqFilter filter = Designed(kind, kDesigns[0]);
      EqFilter twin = filter; // gets +0 where the filter gets the non-finite value
      for (size_t i = 0; i < signal.size(); ++i)
      {
        double left = i == hit ? poison : signal[i];
        double right = signal[i];
        filter.ProcessStereo(left, right);
        double twinLeft = i == hit ? 0.0 : signal[i];
        double twinRight = signal[i];
        twin.ProcessStereo(twinLeft, twinRight);
        ASSERT_TRUE(std::isfinite(left)) << "sample " << i;
        ASSERT_EQ(Bits(left), Bits(twinLeft)) << "sample " << i;
        ASSERT_EQ(Bits(right), Bits(twinRight)) << "sample " << i;
      }
    }
}

namespace
{

const double kRightSentinels[] = {0.125, -0.25, 0.375, -0.5};

void SetRightHistory(EqFilter& filter)
{
  filter.x1R = kRightSentinels[0];
  filter.x2R = kRightSentinels[1];
  filter.y1R = kRightSentinels[2];
  filter.y2R = kRightSentinels[3];
}

} // namespace

TEST(EqFilterChannels, MonoLeavesTheRightHistoryAlone)
{
  EqFilter filter = Designed(FilterKind::Peaking, kDesigns[0]);
  SetRightHistory(filter);
  for (double in : TestSignal(7)) filter.ProcessMono(in);
  EXPECT_EQ(filter.x1R, kRightSentinels[0]);
  EXPECT_EQ(filter.x2R, kRightSentinels[1]);
  EXPECT_EQ(filter.y1R, kRightSentinels[2]);
  EXPECT_EQ(filter.y2R, kRightSentinels[3]);
}

TEST(EqFilterChannels, MonoAndStereoShareTheLeftHistory)
{
  const std::vector<double> signal = TestSignal(8);
  EqFilter alternating = Designed(FilterKind::LowShelf, kDesigns[1]);
  EqFilter monoOnly = alternating;
  for (size_t i = 0; i < signal.size(); ++i)
  {
    double left = signal[i];
    double right = -signal[i];
    if (i % 3 == 0)
      alternating.ProcessMono(left);
    else
      alternating.ProcessStereo(left, right);
    double mono = signal[i];
    monoOnly.ProcessMono(mono);
    ASSERT_EQ(Bits(left), Bits(mono)) << "sample " << i;
  }
}

TEST(EqFilterChannels, RedesignKeepsTheHistory)
{
  EqFilter filter = Designed(FilterKind::HighShelf, kDesigns[0]);
  for (double in : TestSignal(9))
  {
    double right = in / 2;
    filter.ProcessStereo(in, right);
  }
  const EqFilter before = filter;
  filter.freq = 220;
  filter.gainDb = -7;
  filter.sampleRate = 96000;
  filter.Compute();
  filter.SetSlope(0.4);
  EXPECT_EQ(Bits(filter.x1L), Bits(before.x1L));
  EXPECT_EQ(Bits(filter.x2L), Bits(before.x2L));
  EXPECT_EQ(Bits(filter.y1L), Bits(before.y1L));
  EXPECT_EQ(Bits(filter.y2L), Bits(before.y2L));
  EXPECT_EQ(Bits(filter.x1R), Bits(before.x1R));
  EXPECT_EQ(Bits(filter.x2R), Bits(before.x2R));
  EXPECT_EQ(Bits(filter.y1R), Bits(before.y1R));
  EXPECT_EQ(Bits(filter.y2R), Bits(before.y2R));
}

TEST(EqFilterChannels, DesignFieldsWithoutComputeDoNotChangeTheSound)
{
  EqFilter untouched = Designed(FilterKind::Peaking, kDesigns[0]);
  EqFilter edited = untouched;
  edited.kind = FilterKind::Notch;
  edited.freq = 50;
  edited.q = 9;
  edited.gainDb = 18;
  edited.sampleRate = 8000;
  for (double in : TestSignal(10))
  {
    double a = in;
    double b = in;
    untouched.ProcessMono(a);
    edited.ProcessMono(b);
    ASSERT_EQ(Bits(a), Bits(b));
  }
}

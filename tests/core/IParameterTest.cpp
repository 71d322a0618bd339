#include "core/IParameter.h"
#include "core/Numeric.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void DefineLevel(IParameter& p)
{
  p.DefineContinuous("Level", 0.0, -20.0, 20.0, 0.1, "dB");
}

void DefineWholeSteps(IParameter& p)
{
  p.DefineContinuous("Steps", 0.0, -100.0, 100.0, 1.0, "");
}

void DefineHighPass(IParameter& p)
{
  p.DefineEnumerated("HP Freq", 0, 6);
  p.AddDisplayText(0, "Off");
  p.AddDisplayText(1, "30 Hz");
  p.AddDisplayText(2, "50 Hz");
  p.AddDisplayText(3, ""); // empty text falls back to the number
}

struct DisplayCase
{
  void (*define)(IParameter&);
  double value;
  bool isNormalized;
  const char* expected;
};

const DisplayCase kDisplayCases[] = {
    {DefineLevel, 0.0, false, "0"},
    {DefineLevel, -0.0, false, "0"},
    {DefineLevel, 0.1, false, "0.1"},
    {DefineLevel, -20.0, false, "-20.0"},
    {DefineLevel, -0.04, false, "-0.0"},
    {DefineLevel, 2.9, false, "2.9"},
    {DefineLevel, 55.0, false, "55.0"}, // outside the range, shown unchanged
    {DefineLevel, 0.5, true, "0"},
    {DefineLevel, 0.75, true, "10.0"},
    {DefineLevel, 3e9, false, "3000000000.0"},
    // 31 characters of the 38 that %.1f would print; the field never overflows.
    {DefineLevel, 1e30, false, "1000000000000000019884624838656"},
    {DefineLevel, kNaN, false, "0"},
    {DefineLevel, kInf, false, "2147483647"},
    {DefineLevel, -kInf, false, "-2147483648"},
    {DefineWholeSteps, 2.7, false, "2"},
    {DefineWholeSteps, -2.7, false, "-2"},
    {DefineWholeSteps, 3e9, false, "2147483647"},
    {DefineWholeSteps, -3e9, false, "-2147483648"},
    {DefineWholeSteps, kNaN, false, "0"},
    {DefineWholeSteps, kInf, false, "2147483647"},
    {DefineHighPass, 0.0, false, "Off"},
    {DefineHighPass, 2.9, false, "50 Hz"}, // truncation, not rounding
    {DefineHighPass, 1.0, false, "30 Hz"},
    {DefineHighPass, 3.0, false, "3"},
    {DefineHighPass, 5.0, false, "5"},
    {DefineHighPass, 0.4, true, "50 Hz"}, // 0.4 * 5 = 2
    {DefineHighPass, kNaN, false, "Off"}, // integer part of NaN is 0
    {DefineHighPass, kInf, false, "2147483647"},
};

TEST(IParameter, FormatDisplayTexts)
{
  for (const DisplayCase& c : kDisplayCases)
  {
    IParameter p;
    c.define(p);
    char text[IParameter::kTextSize];
    p.FormatDisplay(c.value, c.isNormalized, text);
    EXPECT_STREQ(text, c.expected) << "value " << c.value;
  }
}

TEST(IParameter, FormatDisplayCutsToTheGivenBuffer)
{
  IParameter p;
  DefineLevel(p);
  char text[8] = "xxxxxxx";
  p.FormatDisplay(-12345.6, false, text, 4);
  EXPECT_STREQ(text, "-12");
  EXPECT_EQ(text[4], 'x');
}

struct PrecisionCase
{
  double step;
  int expected;
};

TEST(IParameter, PrecisionFollowsTheStep)
{
  const PrecisionCase cases[] = {
      {1.0, 0},
      {10.0, 0},
      {0.5, 1},
      {0.1, 1},
      {0.25, 2},
      {0.01, 2},
      {0.125, 3},
      {1e-7, 6},
      {1e-12, 6},
      // 0.3 * 10 is exactly 3.0 in doubles, so one multiplication ends the loop.
      {0.3, 1},
  };
  for (const PrecisionCase& c : cases)
  {
    IParameter p;
    p.DefineContinuous("P", 0.0, 0.0, 1.0, c.step, "");
    EXPECT_EQ(p.Precision(), c.expected) << "step " << c.step;
  }
}

TEST(IParameter, DefineContinuousKeepsTheRangeAtLeastOneStep)
{
  IParameter p;
  p.DefineContinuous("Zero", 5.0, 0.0, 0.0, 1.0, "Hz");
  EXPECT_EQ(p.GetKind(), IParameter::KindContinuous);
  EXPECT_EQ(p.Min(), 0.0);
  EXPECT_EQ(p.Max(), 1.0);
  EXPECT_EQ(p.Value(), 5.0); // the default is not limited
  EXPECT_STREQ(p.Name(), "Zero");
  EXPECT_STREQ(p.Label(), "Hz");
}

TEST(IParameter, DefineEnumeratedSetsTheIndexRange)
{
  IParameter p;
  p.DefineEnumerated("Mode", 2, 6);
  EXPECT_EQ(p.GetKind(), IParameter::KindEnumerated);
  EXPECT_EQ(p.Min(), 0.0);
  EXPECT_EQ(p.Max(), 5.0);
  EXPECT_EQ(p.Step(), 1.0);
  EXPECT_EQ(p.Value(), 2.0);
  EXPECT_STREQ(p.Label(), "");
  EXPECT_EQ(p.Precision(), 0);
}

TEST(IParameter, TextsAreCutToTheirFields)
{
  const std::string longText(40, 'n');
  IParameter p;
  p.DefineContinuous(longText.c_str(), 0.0, 0.0, 1.0, 1.0, longText.c_str());
  p.AddDisplayText(0, longText.c_str());
  EXPECT_EQ(std::string(p.Name()), longText.substr(0, 31));
  EXPECT_EQ(std::string(p.Label()), longText.substr(0, 31));
  EXPECT_EQ(std::string(p.DisplayTextFor(0)), longText.substr(0, 31));
}

TEST(IParameter, DisplayTextLookupTakesTheFirstMatch)
{
  IParameter p;
  p.DefineEnumerated("Dup", 0, 3);
  p.AddDisplayText(1, "first");
  p.AddDisplayText(1, "second");
  EXPECT_STREQ(p.DisplayTextFor(1), "first");
  EXPECT_EQ(p.DisplayTextFor(2), nullptr);
  int value = -1;
  EXPECT_STREQ(p.DisplayTextAt(1, &value), "second");
  EXPECT_EQ(value, 1);
  EXPECT_EQ(p.DisplayTextAt(2), nullptr);
  EXPECT_EQ(p.DisplayTextCount(), 2);
}

struct NormalizedCase
{
  bool enumerated;
  double normalized;
  double expected;
};

TEST(IParameter, SetFromNormalizedQuantisesOnlyNonContinuous)
{
  const NormalizedCase cases[] = {
      {true, 0.5, 3.0}, // 2.5 rounds half up
      {true, 1.0, 5.0},
      {true, 0.0, 0.0},
      {true, 0.1, 1.0},
      {true, 0.09, 0.0},
      {true, 1.7, 5.0},                       // capped at max
      {true, kNaN, 5.0},                      // NaN is not below max
      {false, 0.5025, -20.0 + 0.5025 * 40.0}, // not rounded to the step
      {false, 1.0, 20.0},
      {false, 2.0, 20.0},
      {false, -0.5, -40.0}, // no lower limit
  };
  for (const NormalizedCase& c : cases)
  {
    IParameter p;
    if (c.enumerated)
      p.DefineEnumerated("E", 0, 6);
    else
      DefineLevel(p);
    p.SetFromNormalized(c.normalized);
    EXPECT_DOUBLE_EQ(p.Value(), c.expected) << c.normalized;
  }
}

TEST(IParameter, ToNormalizedLimitsToTheRange)
{
  IParameter e;
  e.DefineEnumerated("E", 0, 6);
  EXPECT_DOUBLE_EQ(e.ToNormalized(3.0), 0.6);
  IParameter level;
  DefineLevel(level);
  const double cases[][2] = {{-20.0, 0.0}, {0.0, 0.5},  {10.0, 0.75}, {20.0, 1.0}, {-50.0, 0.0},
                             {50.0, 1.0},  {kNaN, 0.0}, {kInf, 1.0},  {-kInf, 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(level.ToNormalized(c[0]), c[1]) << c[0];
}

TEST(IParameter, NormalisedRoundTripOfEveryEnumeratedIndex)
{
  IParameter p;
  p.DefineEnumerated("E", 0, 7);
  for (int i = 0; i < 7; ++i)
  {
    p.SetFromNormalized(p.ToNormalized(i));
    EXPECT_EQ(p.Value(), i);
  }
}

TEST(IParameter, SetClampedLimitsAndMapsNaNToMin)
{
  const double cases[][2] = {{kNaN, -20.0}, {-kInf, -20.0}, {kInf, 20.0},  {-25.0, -20.0},
                             {25.0, 20.0},  {3.3, 3.3},     {-20.0, -20.0}};
  for (const auto& c : cases)
  {
    IParameter p;
    DefineLevel(p);
    p.SetClamped(c[0]);
    EXPECT_EQ(p.Value(), c[1]) << c[0];
  }
}

TEST(IParameter, IntegerConversionIsDefinedForEveryDouble)
{
  const struct
  {
    double value;
    int expected;
  } cases[] = {{2.9, 2},
               {-2.9, -2},
               {0.0, 0},
               {kNaN, 0},
               {kInf, INT_MAX},
               {-kInf, INT_MIN},
               {1e300, INT_MAX},
               {-1e300, INT_MIN},
               {2147483647.5, INT_MAX},
               {-2147483648.5, INT_MIN},
               {2147483646.9, 2147483646}};
  for (const auto& c : cases) EXPECT_EQ(TruncateToInt(c.value), c.expected) << c.value;

  // Definitions store the default unlimited, so the value itself can be any double.
  IParameter nan;
  nan.DefineContinuous("N", kNaN, 0.0, 1.0, 1.0, "");
  EXPECT_EQ(nan.IntValue(), 0);
  IParameter huge;
  huge.DefineContinuous("H", -1e12, 0.0, 1.0, 1.0, "");
  EXPECT_EQ(huge.IntValue(), INT_MIN);
}
} // namespace

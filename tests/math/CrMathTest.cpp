#include "math/CrMath.h"
#include "math/SineTerm.h"
#include "tests/math/ReferenceTable.h"
#include "tests/support/DoubleBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <map>

namespace
{

double Ulp(double v)
{
  int exponent;
  std::frexp(v, &exponent);
  return std::ldexp(1.0, exponent - 53);
}

const std::vector<ReferenceRow>& Table()
{
  static const std::vector<ReferenceRow> rows = LoadReferenceTable();
  return rows;
}

double SineTermOfPair(double x, double partner, int lane)
{
  alignas(16) double out[2];
  _mm_store_pd(out,
               crmath::SineTermPair(lane == 0 ? _mm_set_pd(partner, x) : _mm_set_pd(x, partner)));
  return out[lane];
}

// Within -1..1 the sine term is the sine, so the sine's rows test it too.
bool IsSineTermRow(const ReferenceRow& row)
{
  return row.function == "sineterm" || (row.function == "sin" && std::fabs(row.input) <= 1);
}

// Every function at every input of the table, and the symmetric input where
// the function has a symmetry, gives the reference's bits.
TEST(CorrectlyRounded, EveryInputOfTheTableGivesTheReferenceBits)
{
  ASSERT_GT(Table().size(), 1000u) << "reference table missing";
  const std::map<std::string, std::function<double(double)>> functions = {
      {"sineterm", crmath::SineTerm},
      {"sin", crmath::Sin},
      {"cos", crmath::Cos},
      {"exp", crmath::Exp},
  };
  int failures = 0;
  double previous = 0.5;
  for (const ReferenceRow& row : Table())
  {
    const auto function = functions.find(row.function);
    ASSERT_NE(function, functions.end()) << row.function;
    std::vector<std::pair<const char*, double>> results = {{"value", function->second(row.input)}};
    if (row.function == "sin" && IsSineTermRow(row))
    {
      results.push_back({"sine term", crmath::SineTerm(row.input)});
      results.push_back({"negated sine term", -crmath::SineTerm(-row.input)});
    }
    if (IsSineTermRow(row))
    {
      results.push_back({"lane 0", SineTermOfPair(row.input, previous, 0)});
      results.push_back({"lane 1", SineTermOfPair(row.input, previous, 1)});
      previous = row.input;
    }
    if (row.function == "sin") results.push_back({"negated", -crmath::Sin(-row.input)});
    if (row.function == "cos") results.push_back({"mirrored", crmath::Cos(-row.input)});
    for (const auto& [what, got] : results)
      if (Bits(got) != Bits(row.reference) && ++failures <= 20)
        ADD_FAILURE() << row.function << " " << what << " at " << std::hexfloat << row.input << ": "
                      << got << ", expected " << row.reference;
  }
  EXPECT_EQ(failures, 0);
}

// The sine term's fast path claims a bound on its own error; the exact value
// from the table must lie within it.
TEST(CorrectlyRounded, TheSineTermsFastBoundHolds)
{
  double worst = 0;
  for (const ReferenceRow& row : Table())
  {
    if (row.function != "sineterm") continue;
    const double c = row.input > -1.0 ? (row.input < 1.0 ? row.input : 1.0) : -1.0;
    const double a = std::fabs(c);
    if (a < 0x1p-26) continue;
    const crmath::SineEstimate e = crmath::EstimateSine(a);
    const double exact = std::fabs(row.reference);
    const double residual = (c < 0 ? -row.residual : row.residual) * Ulp(exact);
    const double error = std::fabs(((exact - e.hi) - e.lo) + residual);
    ASSERT_LE(error, e.bound) << std::hexfloat << row.input;
    worst = std::max(worst, error / exact);
  }
  std::cout << "sine term fast path: largest relative error " << std::log2(worst)
            << " (log2), bound -65\n";
}

// The hard cases of the table reach the slow paths, and even the last one
// decides every input.
TEST(CorrectlyRounded, TheSlowPathsRunAndDecide)
{
  const crmath::PathCounts before = crmath::Counts();
  int sineTermInputs = 0;
  for (const ReferenceRow& row : Table())
  {
    sineTermInputs += IsSineTermRow(row);
    if (IsSineTermRow(row)) crmath::SineTerm(row.input);
    if (row.function == "sin") crmath::Sin(row.input);
    if (row.function == "cos") crmath::Cos(row.input);
    if (row.function == "exp") crmath::Exp(row.input);
  }
  const crmath::PathCounts after = crmath::Counts();
  const uint64_t slow = after.sineTermSlow - before.sineTermSlow;
  const uint64_t precise = after.precise - before.precise;
  EXPECT_GT(slow, 0u);
  EXPECT_GT(precise, 0u);
  EXPECT_EQ(after.undecided, before.undecided);
  std::cout << "sine term: slow path " << slow << " of " << sineTermInputs
            << " inputs; fixed-point path " << precise << " of " << Table().size() << "\n";
}

TEST(CorrectlyRounded, OutsideTheRangesTheAnswersAreDefined)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {4.000000000000001, -5.0, 1e300, inf, -inf, nan})
  {
    EXPECT_TRUE(std::isnan(crmath::Sin(x))) << x;
    EXPECT_TRUE(std::isnan(crmath::Cos(x))) << x;
  }
  EXPECT_TRUE(std::isnan(crmath::Exp(nan)));
  EXPECT_EQ(crmath::Exp(709.79), inf);
  EXPECT_EQ(crmath::Exp(inf), inf);
  EXPECT_EQ(crmath::Exp(-709.0), 0.0);
  EXPECT_EQ(crmath::Exp(-inf), 0.0);
  EXPECT_EQ(Bits(crmath::Sin(-0.0)), Bits(-0.0));
  EXPECT_EQ(crmath::Cos(0.0), 1.0);
  EXPECT_EQ(crmath::Exp(0.0), 1.0);
}

} // namespace

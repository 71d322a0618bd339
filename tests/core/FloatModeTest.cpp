#include "core/FloatMode.h"

#include <gtest/gtest.h>

#include <ios>

#include <xmmintrin.h>

namespace
{

constexpr unsigned int kFlags = 0x3F;
constexpr unsigned int kDefault = 0x1F80;
constexpr unsigned int kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040, kRoundUp = 0x4000;
constexpr unsigned int kInexactFlag = 0x0020, kDenormalFlag = 0x0002;

// Kept in memory, so that each operation runs when the test says.
volatile double smallest = 0x1p-1022;
volatile double half = 0.5;
volatile double sliver = 0x1p-60;
volatile double product, sum;

// The flags the call raises (inexact, denormal operand) go as well: the
// caller gets its register back bit for bit.
TEST(FloatMode, RunsInTheDefaultModeAndGivesTheCallersBack)
{
  const unsigned int own = _mm_getcsr();
  struct Case
  {
    unsigned int caller, inside;
  };
  const Case cases[] = {
      {kDefault | kFlushToZero | kDenormalsAreZero | kRoundUp | kInexactFlag, kDefault},
      {kDefault, kDefault},
      {kDefault | kInexactFlag, kDefault | kInexactFlag},
      {kDefault | kDenormalFlag | kInexactFlag, kDefault},
  };
  for (const Case& c : cases)
  {
    _mm_setcsr(c.caller);
    unsigned int inside;
    {
      const FloatMode mode;
      inside = _mm_getcsr();
      product = smallest * half;   // subnormal, not flushed
      sum = 1.0 + sliver;          // 1 + 2^-52 when rounding up
      product = product + product; // a subnormal operand
    }
    const unsigned int after = _mm_getcsr();
    _mm_setcsr(own);
    EXPECT_EQ(inside, c.inside) << std::hex << c.caller;
    EXPECT_EQ(product, 0x1p-1022) << std::hex << c.caller;
    EXPECT_EQ(sum, 1.0) << std::hex << c.caller;
    EXPECT_EQ(after, c.caller) << std::hex << c.caller;
  }
}

// Nested in the mode, as the kernel is inside a host's entry, it keeps the
// flags raised so far; under any other mode it switches as the full one does.
TEST(FloatMode, NestedSwitchesOnlyFromAnotherMode)
{
  const unsigned int own = _mm_getcsr();
  struct Case
  {
    unsigned int caller, inside;
  };
  const Case cases[] = {
      {kDefault, kDefault},
      {kDefault | kInexactFlag, kDefault | kInexactFlag},
      {kDefault | kFlushToZero, kDefault},
      {kDefault | kDenormalsAreZero | kInexactFlag, kDefault},
      {kDefault | kRoundUp, kDefault},
  };
  for (const Case& c : cases)
  {
    _mm_setcsr(c.caller);
    unsigned int inside;
    {
      const FloatMode mode{FloatMode::Nested{}};
      inside = _mm_getcsr();
      product = smallest * half;
    }
    const unsigned int after = _mm_getcsr();
    _mm_setcsr(own);
    EXPECT_EQ(inside, c.inside) << std::hex << c.caller;
    EXPECT_EQ(product, 0x1p-1023) << std::hex << c.caller;
    EXPECT_EQ(after, c.caller) << std::hex << c.caller;
  }
}

TEST(FloatMode, NotesASubnormalOperandUntilCleared)
{
  const FloatMode mode;
  EXPECT_FALSE(FloatMode::SubnormalRead());
  product = smallest * half; // a subnormal result is no subnormal operand
  EXPECT_FALSE(FloatMode::SubnormalRead());
  sum = 0.0 * product;
  EXPECT_TRUE(FloatMode::SubnormalRead());
  FloatMode::ClearSubnormalRead();
  EXPECT_FALSE(FloatMode::SubnormalRead());
  EXPECT_EQ(_mm_getcsr() & ~kFlags, kDefault) << "clearing touched the mode";
}

} // namespace

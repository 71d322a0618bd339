#include "plug/EqFilter.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

TEST(EqFilterAllocation, ProcessingAllocatesNothing)
{
  EqFilter filter;
  filter.kind = FilterKind::LowShelf;
  filter.gainDb = 9;
  filter.SetSlope(2);
  const long before = AllocationCount();
  double left = 0.25;
  double right = -0.5;
  for (int i = 0; i < 10000; ++i)
  {
    filter.ProcessStereo(left, right);
    filter.ProcessMono(left);
  }
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_NE(left, 0.25); // the loop ran
}

#include "plug/EqFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
long allocations = 0;
}

// Counts every allocation of this test program.
void* operator new(std::size_t size)
{
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
  return operator new(size);
}
void operator delete(void* p) noexcept
{
  std::free(p);
}
void operator delete[](void* p) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  std::free(p);
}

TEST(EqFilterAllocation, ProcessingAllocatesNothing)
{
  EqFilter filter;
  filter.kind = FilterKind::LowShelf;
  filter.gainDb = 9;
  filter.SetSlope(2);
  const long before = allocations;
  double left = 0.25;
  double right = -0.5;
  for (int i = 0; i < 10000; ++i)
  {
    filter.ProcessStereo(left, right);
    filter.ProcessMono(left);
  }
  EXPECT_EQ(allocations, before);
  EXPECT_NE(left, 0.25); // the loop ran
}

#pragma once

// Makes one allocation of this test program fail on purpose, to see what the
// code does without memory. Where glibc lets a program supply its own malloc
// (and no sanitizer supplies it), every allocation counts, the C
// library's and libpng's included; elsewhere only the C++ operator new does.
bool FailsCLibraryAllocations();

// What happened between arming and disarming.
struct AllocationRecord
{
  long allocations = 0; // attempts, the failed one included
  long live = 0;        // successful allocations not freed again
  bool failed = false;  // the armed allocation was reached and failed
};

// From now on allocations are counted, and the n-th (1-based) fails; with
// n = 0 none fails.
void ArmAllocationFailure(long n);
AllocationRecord DisarmAllocationFailure();

#pragma once

// This program's own allocation functions. While armed they count every
// allocation, and the n-th fails as running out of memory does: operator new
// throws std::bad_alloc, the nothrow forms and the C functions give none.
// Every caller in the process is subject to them, a loaded module and the
// libraries it uses alike. Where glibc lets a program supply its own malloc
// family, natively and under AddressSanitizer (glibc's or the sanitizer's
// functions underneath), the C functions count and fail too; elsewhere (the
// Windows C runtime, ThreadSanitizer) only operator new does.
//
// Link it as an object of the program itself, never from an archive that
// also holds the allocation counters.
namespace FailingAllocator
{

// What happened between arming and disarming.
struct Record
{
  long allocations = 0; // attempts, the failed one included
  long live = 0;        // blocks made and not freed again
  bool failed = false;  // the armed allocation was reached and failed
};

// Counts from zero; n = 0 fails nothing and only counts.
void Arm(long n);
Record Disarm();
// Blocks made through these functions and not yet freed, armed or not.
long BlocksInUse();

} // namespace FailingAllocator

#pragma once

// This program's own operator new and malloc, calloc and realloc (glibc's
// or, under AddressSanitizer, the sanitizer's underneath). While armed they
// count every allocation, and the n-th fails as running out of memory does:
// operator new throws std::bad_alloc, the nothrow forms and the C functions
// give none. Every caller in the process is subject to them, the loaded
// module and the libraries it uses alike.
namespace FailingAllocator
{
// Counts from zero; n = 0 fails nothing and only counts.
void Arm(long n);
// Stops counting and failing; the number of allocations seen while armed.
long Disarm();
// Blocks made through these functions and not yet freed.
long BlocksInUse();
} // namespace FailingAllocator

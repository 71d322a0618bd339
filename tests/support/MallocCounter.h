#pragma once

// Calls of malloc, calloc, realloc and the aligned allocators in this test
// program, where the C library lets a program supply its own (glibc, without
// AddressSanitizer or ThreadSanitizer, which supply them themselves).
bool MallocCounted();
long MallocCount();

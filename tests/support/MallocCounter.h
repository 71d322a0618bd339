#pragma once

// Calls of malloc, calloc, realloc and the aligned allocators in this test
// program, where the C library lets a program supply its own (glibc, without
// AddressSanitizer, which supplies them itself).
bool MallocCounted();
long MallocCount();

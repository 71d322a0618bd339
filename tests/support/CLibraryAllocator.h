#pragma once

#include <cstddef>

// The allocation functions underneath a test program whose malloc, calloc,
// realloc and free take the place of the C library's: glibc's own or, under
// AddressSanitizer, the sanitizer's, which those names lead to in a program
// that does not define them.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEL_C_ALLOCATOR(name) __interceptor_##name
#else
#define ORVEL_C_ALLOCATOR(name) __libc_##name
#endif

extern "C"
{
  void* ORVEL_C_ALLOCATOR(malloc)(size_t size);
  void* ORVEL_C_ALLOCATOR(calloc)(size_t count, size_t size);
  void* ORVEL_C_ALLOCATOR(realloc)(void* p, size_t size);
  void* ORVEL_C_ALLOCATOR(memalign)(size_t alignment, size_t size);
  void ORVEL_C_ALLOCATOR(free)(void* p);
}

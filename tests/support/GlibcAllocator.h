#pragma once

#include <cstddef>

// glibc's own allocation functions, for a test program whose malloc, calloc,
// realloc and free take the place of the C library's and hand on to these.
extern "C"
{
  void* __libc_malloc(size_t size);
  void* __libc_calloc(size_t count, size_t size);
  void* __libc_realloc(void* p, size_t size);
  void* __libc_memalign(size_t alignment, size_t size);
  void __libc_free(void* p);
}

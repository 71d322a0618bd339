#include "tests/support/MallocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace
{
std::atomic<long> calls{0};
}

long MallocCount()
{
  return calls.load();
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include "tests/support/CLibraryAllocator.h"

// The program's own definitions take the place of the C library's for every
// caller, the C++ runtime included; they count and hand on to glibc's own.
extern "C"
{
  void* malloc(size_t size) noexcept
  {
    ++calls;
    return ORVEL_C_ALLOCATOR(malloc)(size);
  }

  void* calloc(size_t count, size_t size) noexcept
  {
    ++calls;
    return ORVEL_C_ALLOCATOR(calloc)(count, size);
  }

  void* realloc(void* p, size_t size) noexcept
  {
    ++calls;
    return ORVEL_C_ALLOCATOR(realloc)(p, size);
  }

  void* memalign(size_t alignment, size_t size) noexcept
  {
    ++calls;
    return ORVEL_C_ALLOCATOR(memalign)(alignment, size);
  }

  void* aligned_alloc(size_t alignment, size_t size) noexcept
  {
    ++calls;
    return ORVEL_C_ALLOCATOR(memalign)(alignment, size);
  }

  int posix_memalign(void** out, size_t alignment, size_t size) noexcept
  {
    ++calls;
    void* p = ORVEL_C_ALLOCATOR(memalign)(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
  }
}

bool MallocCounted()
{
  return true;
}

#else

bool MallocCounted()
{
  return false;
}

#endif

#include "tests/graphics/FailingAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<bool> armed{false};
std::atomic<long> attempts{0};
std::atomic<long> live{0};
std::atomic<long> failAt{0};
std::atomic<bool> failed{false};

// True when this allocation is the one to fail.
bool AllocationFails()
{
  if (!armed) return false;
  const long n = ++attempts;
  if (n != failAt) return false;
  failed = true;
  return true;
}

void Allocated(const void* p)
{
  if (p && armed) ++live;
}

void Freed(const void* p)
{
  if (p && armed) --live;
}

} // namespace

void ArmAllocationFailure(long n)
{
  attempts = 0;
  live = 0;
  failed = false;
  failAt = n;
  armed = true;
}

AllocationRecord DisarmAllocationFailure()
{
  armed = false;
  return AllocationRecord{attempts, live, failed};
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include "tests/support/GlibcAllocator.h"

// The program's own definitions take the place of the C library's for every
// caller, libpng, zlib, libjpeg and the C++ runtime included.
extern "C"
{
  void* malloc(size_t size) noexcept
  {
    if (AllocationFails()) return nullptr;
    void* p = __libc_malloc(size);
    Allocated(p);
    return p;
  }

  void* calloc(size_t count, size_t size) noexcept
  {
    if (AllocationFails()) return nullptr;
    void* p = __libc_calloc(count, size);
    Allocated(p);
    return p;
  }

  // A failed realloc leaves the block as it was; glibc's realloc to 0 bytes frees it.
  void* realloc(void* old, size_t size) noexcept
  {
    if (AllocationFails()) return nullptr;
    void* p = __libc_realloc(old, size);
    if (!old)
      Allocated(p);
    else if (size == 0)
      Freed(old);
    return p;
  }

  void* memalign(size_t alignment, size_t size) noexcept
  {
    if (AllocationFails()) return nullptr;
    void* p = __libc_memalign(alignment, size);
    Allocated(p);
    return p;
  }

  void* aligned_alloc(size_t alignment, size_t size) noexcept
  {
    return memalign(alignment, size);
  }

  int posix_memalign(void** out, size_t alignment, size_t size) noexcept
  {
    void* p = memalign(alignment, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
  }

  void free(void* p) noexcept
  {
    Freed(p);
    __libc_free(p);
  }
}

bool FailsCLibraryAllocations()
{
  return true;
}

#else

namespace
{
void* NewBlock(std::size_t size)
{
  if (AllocationFails()) return nullptr;
  void* p = std::malloc(size ? size : 1);
  Allocated(p);
  return p;
}

void DeleteBlock(void* p)
{
  Freed(p);
  std::free(p);
}
} // namespace

void* operator new(std::size_t size)
{
  if (void* p = NewBlock(size)) return p;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
  return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  return NewBlock(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
  return NewBlock(size);
}

void operator delete(void* p) noexcept
{
  DeleteBlock(p);
}

void operator delete[](void* p) noexcept
{
  DeleteBlock(p);
}

void operator delete(void* p, std::size_t) noexcept
{
  DeleteBlock(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
  DeleteBlock(p);
}

bool FailsCLibraryAllocations()
{
  return false;
}

#endif

#include "tests/support/FailingAllocator.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// ThreadSanitizer supplies the C library's allocators itself and keeps them,
// as for the malloc counter: under it only operator new is this program's.
#if defined(__GLIBC__) && !defined(__SANITIZE_THREAD__)
#define ORVEL_FAILS_C_ALLOCATIONS 1
#endif

#if defined(ORVEL_FAILS_C_ALLOCATIONS)
#include "tests/support/CLibraryAllocator.h"
// The sanitizer's own start-up allocates through these before its shadow
// memory exists: they are not instrumented, and call nothing that is (the
// counters are plain words under the compiler's atomic built-ins).
#define ORVEL_UNINSTRUMENTED __attribute__((no_sanitize("address", "undefined")))
#else
#define ORVEL_UNINSTRUMENTED
#endif

namespace
{

bool armed = false;
long seen = 0;
long failAt = 0;
long liveBlocks = 0;
long liveAtArm = 0;

// True when this allocation is the one to fail.
ORVEL_UNINSTRUMENTED bool Fails()
{
  if (!__atomic_load_n(&armed, __ATOMIC_RELAXED)) return false;
  const long n = __atomic_add_fetch(&seen, 1, __ATOMIC_RELAXED);
  return n == __atomic_load_n(&failAt, __ATOMIC_RELAXED);
}

ORVEL_UNINSTRUMENTED void* Counted(void* p)
{
  if (p) __atomic_add_fetch(&liveBlocks, 1, __ATOMIC_RELAXED);
  return p;
}

ORVEL_UNINSTRUMENTED void Released(const void* p)
{
  if (p) __atomic_sub_fetch(&liveBlocks, 1, __ATOMIC_RELAXED);
}

} // namespace

namespace FailingAllocator
{

void Arm(long n)
{
  __atomic_store_n(&seen, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&failAt, n, __ATOMIC_RELAXED);
  __atomic_store_n(&liveAtArm, BlocksInUse(), __ATOMIC_RELAXED);
  __atomic_store_n(&armed, true, __ATOMIC_RELAXED);
}

Record Disarm()
{
  __atomic_store_n(&armed, false, __ATOMIC_RELAXED);
  Record record;
  record.allocations = __atomic_load_n(&seen, __ATOMIC_RELAXED);
  record.live = BlocksInUse() - __atomic_load_n(&liveAtArm, __ATOMIC_RELAXED);
  const long n = __atomic_load_n(&failAt, __ATOMIC_RELAXED);
  record.failed = n > 0 && record.allocations >= n;
  return record;
}

long BlocksInUse()
{
  return __atomic_load_n(&liveBlocks, __ATOMIC_RELAXED);
}

} // namespace FailingAllocator

#if defined(ORVEL_FAILS_C_ALLOCATIONS)

// The program's own definitions take the place of the C library's for every
// caller, libpng, zlib, libjpeg and the C++ runtime included.
extern "C"
{
  ORVEL_UNINSTRUMENTED void* malloc(size_t size) noexcept
  {
    return Fails() ? nullptr : Counted(ORVEL_C_ALLOCATOR(malloc)(size));
  }

  ORVEL_UNINSTRUMENTED void* calloc(size_t count, size_t size) noexcept
  {
    return Fails() ? nullptr : Counted(ORVEL_C_ALLOCATOR(calloc)(count, size));
  }

  // A block that moves stays one block; realloc of none makes one, and to
  // no size frees it and gives none.
  ORVEL_UNINSTRUMENTED void* realloc(void* p, size_t size) noexcept
  {
    if (Fails()) return nullptr;
    if (!p) return Counted(ORVEL_C_ALLOCATOR(realloc)(p, size));
    void* moved = ORVEL_C_ALLOCATOR(realloc)(p, size);
    if (!moved && size == 0) Released(p);
    return moved;
  }

  ORVEL_UNINSTRUMENTED void* memalign(size_t alignment, size_t size) noexcept
  {
    return Fails() ? nullptr : Counted(ORVEL_C_ALLOCATOR(memalign)(alignment, size));
  }

  // The C++ runtime's aligned operator new comes here.
  ORVEL_UNINSTRUMENTED void* aligned_alloc(size_t alignment, size_t size) noexcept
  {
    return memalign(alignment, size);
  }

  ORVEL_UNINSTRUMENTED int posix_memalign(void** out, size_t alignment, size_t size) noexcept
  {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
  }

  ORVEL_UNINSTRUMENTED void free(void* p) noexcept
  {
    Released(p);
    ORVEL_C_ALLOCATOR(free)(p);
  }
}

namespace
{
ORVEL_UNINSTRUMENTED void* NewBlock(std::size_t size)
{
  return std::malloc(size ? size : 1);
}

void DeleteBlock(void* p)
{
  std::free(p);
}
} // namespace

#else

namespace
{
void* NewBlock(std::size_t size)
{
  return Fails() ? nullptr : Counted(std::malloc(size ? size : 1));
}

void DeleteBlock(void* p)
{
  Released(p);
  std::free(p);
}
} // namespace

#endif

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

// What a constructor that throws after a nothrow new gives its memory back to.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
  DeleteBlock(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
  DeleteBlock(p);
}

#include "tests/e2e/FailingAllocator.h"

#include <cstdlib>
#include <new>

extern "C"
{
#if defined(__SANITIZE_ADDRESS__)
  void* __interceptor_malloc(size_t size);
  void* __interceptor_calloc(size_t count, size_t size);
  void* __interceptor_realloc(void* p, size_t size);
  void __interceptor_free(void* p);
#define ORVEL_RAW(name) __interceptor_##name
#else
  void* __libc_malloc(size_t size);
  void* __libc_calloc(size_t count, size_t size);
  void* __libc_realloc(void* p, size_t size);
  void __libc_free(void* p);
#define ORVEL_RAW(name) __libc_##name
#endif
}

// The sanitizer's own start-up allocates through these before its shadow
// memory exists: they are not instrumented, and call nothing that is (the
// counters are plain words under the compiler's atomic built-ins).
#define ORVEL_UNINSTRUMENTED __attribute__((no_sanitize("address", "undefined")))

namespace
{

bool armed = false;
long seen = 0;
long failAt = 0;
long liveBlocks = 0;

ORVEL_UNINSTRUMENTED void* Counted(void* p)
{
  if (p) __atomic_add_fetch(&liveBlocks, 1, __ATOMIC_RELAXED);
  return p;
}

// True when this allocation is the one to fail.
ORVEL_UNINSTRUMENTED bool Fails()
{
  if (!__atomic_load_n(&armed, __ATOMIC_RELAXED)) return false;
  const long n = __atomic_add_fetch(&seen, 1, __ATOMIC_RELAXED);
  return n == __atomic_load_n(&failAt, __ATOMIC_RELAXED);
}

ORVEL_UNINSTRUMENTED void* NewBlock(std::size_t size)
{
  return Fails() ? nullptr : Counted(ORVEL_RAW(malloc)(size ? size : 1));
}

} // namespace

namespace FailingAllocator
{

void Arm(long n)
{
  __atomic_store_n(&seen, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&failAt, n, __ATOMIC_RELAXED);
  __atomic_store_n(&armed, true, __ATOMIC_RELAXED);
}

long Disarm()
{
  __atomic_store_n(&armed, false, __ATOMIC_RELAXED);
  return __atomic_load_n(&seen, __ATOMIC_RELAXED);
}

long BlocksInUse()
{
  return __atomic_load_n(&liveBlocks, __ATOMIC_RELAXED);
}

} // namespace FailingAllocator

extern "C"
{
  ORVEL_UNINSTRUMENTED void* malloc(size_t size) noexcept
  {
    return Fails() ? nullptr : Counted(ORVEL_RAW(malloc)(size));
  }

  ORVEL_UNINSTRUMENTED void* calloc(size_t count, size_t size) noexcept
  {
    return Fails() ? nullptr : Counted(ORVEL_RAW(calloc)(count, size));
  }

  // A block that moves stays one block; realloc of none makes one, and to
  // no size frees it.
  ORVEL_UNINSTRUMENTED void* realloc(void* p, size_t size) noexcept
  {
    if (Fails()) return nullptr;
    if (!p) return Counted(ORVEL_RAW(realloc)(p, size));
    void* moved = ORVEL_RAW(realloc)(p, size);
    if (!moved && size == 0) __atomic_sub_fetch(&liveBlocks, 1, __ATOMIC_RELAXED);
    return moved;
  }

  ORVEL_UNINSTRUMENTED void free(void* p) noexcept
  {
    if (p) __atomic_sub_fetch(&liveBlocks, 1, __ATOMIC_RELAXED);
    ORVEL_RAW(free)(p);
  }
}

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
  std::free(p);
}

void operator delete[](void* p) noexcept
{
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
  std::free(p);
}

// What a constructor that throws after a nothrow new gives its memory back to.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
  std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
  std::free(p);
}

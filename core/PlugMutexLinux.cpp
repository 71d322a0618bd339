#include "core/PlugMutex.h"

#include <atomic>
#include <linux/futex.h>
#include <new>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

// A recursive lock on a futex. Taking it free and giving it back with no
// one waiting call neither the kernel nor a lock of the C library, so that a
// real-time thread that finds it free runs on (LV2's linter traps every
// pthread lock called from run()); only a thread that must wait sleeps in
// the kernel.
struct PlugMutexStorage
{
  enum State
  {
    Free = 0,
    Held = 1,
    Contended = 2 // held, and a thread waits or is about to
  };

  std::atomic<int> state{Free};
  // Written by the holder only, so a thread that reads itself here holds it.
  std::atomic<pthread_t> owner{pthread_t()};
  int depth = 0;

  static PlugMutexStorage& Of(PlugMutex& mutex)
  {
    static_assert(sizeof(PlugMutexStorage) <= PlugMutex::kStorageBytes);
    return *std::launder(reinterpret_cast<PlugMutexStorage*>(mutex.storage));
  }

  void Futex(int operation, int value)
  {
    syscall(SYS_futex, reinterpret_cast<int*>(&state), operation, value, nullptr, nullptr, 0);
  }

  void WaitForIt()
  {
    while (state.exchange(Contended, std::memory_order_acquire) != Free)
      Futex(FUTEX_WAIT_PRIVATE, Contended);
  }
};

PlugMutex::PlugMutex()
{
  new (storage) PlugMutexStorage();
}

PlugMutex::~PlugMutex()
{
  PlugMutexStorage::Of(*this).~PlugMutexStorage();
}

void PlugMutex::Lock()
{
  PlugMutexStorage& s = PlugMutexStorage::Of(*this);
  const pthread_t self = pthread_self();
  if (pthread_equal(s.owner.load(std::memory_order_relaxed), self))
  {
    ++s.depth;
    return;
  }
  int expected = PlugMutexStorage::Free;
  if (!s.state.compare_exchange_strong(expected, PlugMutexStorage::Held, std::memory_order_acquire,
                                       std::memory_order_relaxed))
    s.WaitForIt();
  s.owner.store(self, std::memory_order_relaxed);
  s.depth = 1;
}

void PlugMutex::Unlock()
{
  PlugMutexStorage& s = PlugMutexStorage::Of(*this);
  if (--s.depth > 0) return;
  s.owner.store(pthread_t(), std::memory_order_relaxed);
  if (s.state.exchange(PlugMutexStorage::Free, std::memory_order_release) ==
      PlugMutexStorage::Contended)
    s.Futex(FUTEX_WAKE_PRIVATE, 1);
}

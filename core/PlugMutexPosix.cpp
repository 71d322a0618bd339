#include "core/PlugMutex.h"

#include <mutex>
#include <new>

struct PlugMutexStorage
{
  static std::recursive_mutex& Of(PlugMutex& mutex)
  {
    static_assert(sizeof(std::recursive_mutex) <= PlugMutex::kStorageBytes);
    return *std::launder(reinterpret_cast<std::recursive_mutex*>(mutex.storage));
  }
};

PlugMutex::PlugMutex()
{
  new (storage) std::recursive_mutex();
}

PlugMutex::~PlugMutex()
{
  PlugMutexStorage::Of(*this).~recursive_mutex();
}

void PlugMutex::Lock()
{
  PlugMutexStorage::Of(*this).lock();
}

void PlugMutex::Unlock()
{
  PlugMutexStorage::Of(*this).unlock();
}

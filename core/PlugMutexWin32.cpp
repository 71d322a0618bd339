#include "core/PlugMutex.h"

#include <new>
#include <windows.h>

struct PlugMutexStorage
{
  static CRITICAL_SECTION* Of(PlugMutex& mutex)
  {
    static_assert(sizeof(CRITICAL_SECTION) <= PlugMutex::kStorageBytes);
    return std::launder(reinterpret_cast<CRITICAL_SECTION*>(mutex.storage));
  }
};

PlugMutex::PlugMutex()
{
  InitializeCriticalSection(new (storage) CRITICAL_SECTION);
}

PlugMutex::~PlugMutex()
{
  DeleteCriticalSection(PlugMutexStorage::Of(*this));
}

void PlugMutex::Lock()
{
  EnterCriticalSection(PlugMutexStorage::Of(*this));
}

void PlugMutex::Unlock()
{
  LeaveCriticalSection(PlugMutexStorage::Of(*this));
}

#include "core/ModuleHandle.h"

#include <atomic>

namespace
{
std::atomic<void*> moduleHandle{nullptr};
}

void* ModuleHandle()
{
  return moduleHandle.load();
}

void SetModuleHandle(void* handle)
{
  moduleHandle.store(handle);
}

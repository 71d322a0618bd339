#include "tests/support/ProcessUsage.h"

#include <dlfcn.h>
#include <malloc.h>

ProcessUsage ProcessUsage::Now()
{
  // Summed over every arena; blocks large enough to be mapped on their own
  // are counted apart from the arenas.
  const struct mallinfo2 info = mallinfo2();
  ProcessUsage usage;
  usage.heapBytes = static_cast<long long>(info.uordblks + info.hblkhd);
  return usage;
}

bool ProcessUsage::HasModule(const std::string& path)
{
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

std::string ProcessUsage::Describe() const
{
  return "heap " + std::to_string(heapBytes) + " B";
}

#include "tests/support/ProcessUsage.h"

#include <windows.h>
#include <psapi.h>

#include <vector>

namespace
{

// Kernel handles are multiples of 4; Wine answers GetProcessHandleCount
// with 0, so where it does every small handle value is tried instead.
int HandleCount()
{
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count) return int(count);
  int found = 0;
  for (ULONG_PTR value = 4; value < 0x10000; value += 4)
  {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++found;
  }
  return found;
}

// Wine answers GetGuiResources with 0; its GDI handles carry a 16-bit table
// index in their low word, so trying every index finds each live object.
int GdiObjectCount()
{
  if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return int(count);
  int found = 0;
  for (ULONG_PTR index = 1; index <= 0xFFFF; ++index)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++found;
  return found;
}

BOOL CALLBACK CountWindowTree(HWND window, LPARAM counter)
{
  ++*reinterpret_cast<int*>(counter);
  EnumChildWindows(window, &CountWindowTree, counter);
  return TRUE;
}

// Without GetGuiResources: the windows of this thread with their children,
// the USER objects a plug-in's editor makes.
int UserObjectCount()
{
  if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) return int(count);
  int found = 0;
  EnumThreadWindows(GetCurrentThreadId(), &CountWindowTree, reinterpret_cast<LPARAM>(&found));
  return found;
}

long long BusyBytes(HANDLE heap)
{
  long long total = 0;
  if (!HeapLock(heap)) return 0;
  PROCESS_HEAP_ENTRY entry{};
  while (HeapWalk(heap, &entry))
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += static_cast<long long>(entry.cbData);
  HeapUnlock(heap);
  return total;
}

// The C runtime's heap (malloc and new) is one of the process heaps.
long long HeapInUse()
{
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
  long long total = 0;
  for (HANDLE heap : heaps) total += BusyBytes(heap);
  return total;
}

// Wine leaves PrivateUsage at 0 and reports private memory as PagefileUsage.
long long PrivateBytes()
{
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof(counters));
  return static_cast<long long>(counters.PrivateUsage ? counters.PrivateUsage
                                                      : counters.PagefileUsage);
}

} // namespace

ProcessUsage ProcessUsage::Now()
{
  ProcessUsage usage;
  usage.heapBytes = HeapInUse();
  usage.privateBytes = PrivateBytes();
  usage.handles = HandleCount();
  usage.gdiObjects = GdiObjectCount();
  usage.userObjects = UserObjectCount();
  return usage;
}

bool ProcessUsage::HasModule(const std::string& path)
{
  const std::string::size_type slash = path.find_last_of("\\/");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return GetModuleHandleA(name.c_str()) != nullptr;
}

std::string ProcessUsage::Describe() const
{
  return "heap " + std::to_string(heapBytes) + " B, private " + std::to_string(privateBytes) +
         " B, " + std::to_string(handles) + " handles, " + std::to_string(gdiObjects) +
         " GDI and " + std::to_string(userObjects) + " USER objects";
}

// The library's load and unload notification on Windows.
#include "core/ModuleHandle.h"

#include <windows.h>

// The C++ runtime linked into the DLL sets aside a pool for exceptions thrown
// when memory runs out, and frees it only on request.
namespace __gnu_cxx
{
void __freeres() noexcept;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
  SetModuleHandle(instance);
  // FreeLibrary (no reserved pointer), not the end of the process: without
  // this every load and unload of the module left the pool (about 73 KB) behind.
  if (reason == DLL_PROCESS_DETACH && !reserved) __gnu_cxx::__freeres();
  return TRUE;
}

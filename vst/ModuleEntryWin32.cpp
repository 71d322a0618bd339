// The library's load and unload notification on Windows.
#include "ModuleHandle.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID)
{
  SetModuleHandle(instance);
  return TRUE;
}

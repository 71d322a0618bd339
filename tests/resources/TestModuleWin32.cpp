#include "tests/resources/TestModule.h"

#include <windows.h>

void* TestModule()
{
  // Loaded once and kept for the whole run, as a host keeps a plug-in.
  static HMODULE module = LoadLibraryA(".\\orvel-eq.dll");
  return module;
}

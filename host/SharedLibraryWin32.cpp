#include "host/SharedLibrary.h"

#include <windows.h>

namespace
{

HMODULE ModuleOf(void* handle)
{
  return static_cast<HMODULE>(handle);
}

std::string SystemMessage(DWORD code)
{
  char text[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof(text), nullptr);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) text[--length] = 0;
  return std::string(text) + " (error " + std::to_string(code) + ")";
}

} // namespace

SharedLibrary::~SharedLibrary()
{
  Close();
}

bool SharedLibrary::Open(const std::string& path)
{
  Close();
  handle = LoadLibraryA(path.c_str());
  if (!handle)
  {
    error = "cannot load " + path + ": " + SystemMessage(GetLastError());
    return false;
  }
  error.clear();
  return true;
}

void SharedLibrary::Close()
{
  if (handle) FreeLibrary(ModuleOf(handle));
  handle = nullptr;
}

void* SharedLibrary::Symbol(const char* name) const
{
  if (!handle) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(ModuleOf(handle), name));
}

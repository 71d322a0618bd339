#include "host/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::~SharedLibrary()
{
  Close();
}

bool SharedLibrary::Open(const std::string& path)
{
  Close();
  // Local binding: two plug-ins built on the same framework must not see
  // each other's symbols.
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
  {
    const char* reason = dlerror();
    error = reason ? reason : "cannot load " + path;
    return false;
  }
  error.clear();
  return true;
}

void SharedLibrary::Close()
{
  if (handle) dlclose(handle);
  handle = nullptr;
}

void* SharedLibrary::Symbol(const char* name) const
{
  return handle ? dlsym(handle, name) : nullptr;
}

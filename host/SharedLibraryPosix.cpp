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
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_)
  {
    const char* reason = dlerror();
    error_ = reason ? reason : "cannot load " + path;
    return false;
  }
  error_.clear();
  return true;
}

void SharedLibrary::Close()
{
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* SharedLibrary::Symbol(const char* name) const
{
  return handle_ ? dlsym(handle_, name) : nullptr;
}

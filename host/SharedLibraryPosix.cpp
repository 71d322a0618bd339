#include "host/SharedLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

namespace
{

// dlopen looks for a name without a slash where the system keeps libraries,
// not in the current folder; a file of that name there is the one meant.
std::string AsPath(const std::string& path)
{
  if (path.find('/') != std::string::npos || access(path.c_str(), F_OK) != 0) return path;
  return "./" + path;
}

} // namespace

SharedLibrary::~SharedLibrary()
{
  Close();
}

bool SharedLibrary::Open(const std::string& path)
{
  Close();
  // Local binding: two plug-ins built on the same framework must not see
  // each other's symbols.
  handle = dlopen(AsPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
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

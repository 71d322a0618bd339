// A dynamic library opened by path, with its exported symbols. The two
// platform implementations live in SharedLibraryPosix.cpp and
// SharedLibraryWin32.cpp.
#pragma once

#include <string>

class SharedLibrary
{
public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // False with Error() set when the library cannot be loaded. Opening again
  // closes the library opened before.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return handle != nullptr; }

  // The address of an exported symbol, or none.
  void* Symbol(const char* name) const;

  const std::string& Error() const { return error; }

private:
  void* handle = nullptr;
  std::string error;
};

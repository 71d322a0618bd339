#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of one resource embedded in the module; data is none and size 0
// when the module holds no such resource.
struct ResourceBytes
{
  const uint8_t* data;
  size_t size;
};

// Finds the resource with the integer id (its low 16 bits, as Windows takes
// them) and the type text ("PNG", "JPG") in the module. On Windows the module
// is the library's HMODULE; elsewhere the resources are a table linked into
// the binary and the module is ignored. The bytes stay readable for the life
// of the module.
ResourceBytes FindModuleResource(void* module, int id, const char* type);

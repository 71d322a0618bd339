#pragma once

#include <cstddef>
#include <cstdint>

// One resource of the table that the build generates from the module's
// resource files where the platform has no resource section of its own
// (orvel_embed_resources in cmake/Resources.cmake).
struct ResourceTableEntry
{
  int id;
  const char* type;
  const uint8_t* data;
  size_t size;
};

// Defined by the generated table; exactly one table is linked into a binary.
extern const ResourceTableEntry* const resourceTable[];
extern const size_t resourceTableSize;

// Resource lookup in the table generated at build time from the same files
// that the Windows resource script embeds.
#include "editor/ResourceLookup.h"

#include "editor/ResourceTable.h"

#include <cctype>

namespace
{

// Windows compares resource type names without regard to case; so does the table.
bool SameType(const char* a, const char* b)
{
  for (; *a && *b; ++a, ++b)
  {
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

} // namespace

ResourceBytes FindModuleResource(void*, int id, const char* type)
{
  for (size_t i = 0; i < resourceTableSize; ++i)
  {
    const ResourceTableEntry& entry = *resourceTable[i];
    if (entry.id == (id & 0xFFFF) && SameType(entry.type, type)) return {entry.data, entry.size};
  }
  return {nullptr, 0};
}

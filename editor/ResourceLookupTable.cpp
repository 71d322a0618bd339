// Resource lookup in the table generated at build time from the same files
// that the Windows resource script embeds.
#include "editor/ResourceLookup.h"

#include "core/TextCompare.h"
#include "editor/ResourceTable.h"

ResourceBytes FindModuleResource(void*, int id, const char* type)
{
  for (size_t i = 0; i < resourceTableSize; ++i)
  {
    const ResourceTableEntry& entry = *resourceTable[i];
    // Windows compares resource type names without regard to case; so does the table.
    if (entry.id == (id & 0xFFFF) && EqualsIgnoringCase(entry.type, type))
      return {entry.data, entry.size};
  }
  return {nullptr, 0};
}

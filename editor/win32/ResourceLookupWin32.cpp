// Resource lookup through the Windows loader: the resources come from the
// module's .rsrc section, compiled from plug/resources/orvel-eq.rc.
#include "editor/ResourceLookup.h"

#include <windows.h>

ResourceBytes FindModuleResource(void* module, int id, const char* type)
{
  HMODULE handle = static_cast<HMODULE>(module);
  HRSRC info = FindResourceA(handle, MAKEINTRESOURCEA(id & 0xFFFF), type);
  if (!info) return {nullptr, 0};
  DWORD size = SizeofResource(handle, info);
  HGLOBAL loaded = LoadResource(handle, info);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data || size == 0) return {nullptr, 0};
  return {static_cast<const uint8_t*>(data), size};
}

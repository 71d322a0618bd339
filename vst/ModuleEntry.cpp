// The module's exported entries: VSTPluginMain, and main for hosts that look
// up the older name.
#include "vst/IPlugVST.h"
#include "core/FloatMode.h"
#include "core/ModuleExport.h"
#include "core/PlugMutex.h"
#include "vst/PluginFactory.h"

#include <new>

namespace
{

// Lets one plug-in object be built at a time; made when the library loads,
// before any entry call, and destroyed when it unloads. Not a function-local
// static made on the first call: its thread-safe guard makes the MinGW
// runtime keep per-thread state on the host's thread (a thread handle, an
// event and a small block) that FreeLibrary never frees, so every load of
// the module leaked them.
PlugMutex creationLock;

AEffect* CreateEffect(audioMasterCallback hostCallback)
{
  // Construction designs sections that nothing designs again: the
  // oversampling low-passes, and every section's Q.
  const FloatMode mode;
  PlugMutex::Guard lock(creationLock);
  IPlugVST* plug = nullptr;
  // Running out of memory anywhere in construction gives the host none; no
  // exception may cross into it, and what was made is gone again.
  try
  {
    plug = CreatePlugin(hostCallback);
    if (!plug) return nullptr;
    plug->EnsurePresetExists();
  }
  catch (const std::bad_alloc&)
  {
    delete plug;
    return nullptr;
  }
  AEffect* effect = plug->Effect();
  if (effect->numPrograms < 1) effect->numPrograms = 1;
  return effect;
}

} // namespace

ORVEL_EXPORT AEffect* VSTPluginMain(audioMasterCallback hostCallback)
{
  return CreateEffect(hostCallback);
}

// "main" as an exported symbol name, without declaring a C++ main function.
ORVEL_EXPORT AEffect* VSTPluginMainAlias(audioMasterCallback hostCallback) __asm__("main");
AEffect* VSTPluginMainAlias(audioMasterCallback hostCallback)
{
  return CreateEffect(hostCallback);
}

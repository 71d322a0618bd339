// The module's exported entries: VSTPluginMain, and main for hosts that look
// up the older name.
#include "IPlugVST.h"
#include "PlugMutex.h"
#include "PluginFactory.h"

#if defined(_WIN32)
#define ORVEL_EXPORT extern "C" __declspec(dllexport)
#else
#define ORVEL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Lets one plug-in object be built at a time; made on the first entry call and
// destroyed when the library unloads.
PlugMutex& CreationLock()
{
  static PlugMutex lock;
  return lock;
}

AEffect* CreateEffect(audioMasterCallback hostCallback)
{
  PlugMutex::Guard lock(CreationLock());
  IPlugVST* plug = CreatePlugin(hostCallback);
  if (!plug) return nullptr;
  plug->EnsurePresetExists();
  AEffect* effect = plug->Effect();
  if (effect->numPrograms < 1) effect->numPrograms = 1;
  return effect;
}

}  // namespace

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

// The module's one export, clap_entry, and the factory of its one plug-in.
#include "clapfmt/IPlugClap.h"
#include "core/FloatMode.h"
#include "core/PlugMutex.h"
#include "plug/FormatBase.h"

#include <cstring>
#include <new>

#if defined(_WIN32)
#define ORVEL_CLAP_EXPORT __declspec(dllexport)
#else
#define ORVEL_CLAP_EXPORT __attribute__((visibility("default")))
#endif

namespace
{

const char* const kFeatures[] = {"audio-effect", "equalizer", "stereo", nullptr};

// The id never changes: hosts keep it in their projects.
const clap_plugin_descriptor_t kDescriptor = {
    kClapVersion,
    "com.tarvossa.orvel-eq",
    "Orvel EQ",
    "Tarvossa Audio",
    "",
    "",
    "",
    "2.0.0",
    "Equalizer with a high-pass, two shelves and two mid bands",
    kFeatures};

// Made when the library loads, like the VST 2.4 module's creation lock.
PlugMutex entryLock;
int initCount = 0;

bool EntryInit(const char*)
{
  const FloatMode mode;
  PlugMutex::Guard lock(entryLock);
  ++initCount;
  return true;
}

void EntryDeinit()
{
  const FloatMode mode;
  PlugMutex::Guard lock(entryLock);
  if (initCount > 0) --initCount;
}

bool Initialised()
{
  PlugMutex::Guard lock(entryLock);
  return initCount > 0;
}

uint32_t PluginCount(const clap_plugin_factory_t*)
{
  const FloatMode mode;
  return 1;
}

const clap_plugin_descriptor_t* PluginDescriptor(const clap_plugin_factory_t*, uint32_t index)
{
  const FloatMode mode;
  return index == 0 ? &kDescriptor : nullptr;
}

const clap_plugin_t* CreateClapPlugin(const clap_plugin_factory_t*, const clap_host_t* host,
                                      const char* pluginId)
{
  const FloatMode mode;
  if (!host || host->clap_version.major < 1 || !pluginId ||
      std::strcmp(pluginId, kDescriptor.id) != 0)
    return nullptr;
  PlugMutex::Guard lock(entryLock);
  FormatBase* plug = nullptr;
  // No exception may cross into the host; what was made is gone again.
  try
  {
    plug = CreatePlugin(host);
    if (!plug) return nullptr;
    plug->EnsurePresetExists();
  }
  catch (const std::bad_alloc&)
  {
    delete plug;
    return nullptr;
  }
  return plug->ClapObject(&kDescriptor);
}

const clap_plugin_factory_t kFactory = {PluginCount, PluginDescriptor, CreateClapPlugin};

const void* GetFactory(const char* factoryId)
{
  const FloatMode mode;
  if (!factoryId || !Initialised() || std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) != 0)
    return nullptr;
  return &kFactory;
}

} // namespace

extern "C" ORVEL_CLAP_EXPORT const clap_plugin_entry_t clap_entry = {kClapVersion, EntryInit,
                                                                     EntryDeinit, GetFactory};

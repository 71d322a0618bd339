#include "tests/support/VelmarraEntry.h"

#include "vst/IPlugVST.h"
#include "vst/PluginFactory.h"

#include <cstdio>
#include <cstdlib>

namespace
{

AEffect* VelmarraEntry(audioMasterCallback hostCallback)
{
  IPlugVST* plug = CreatePlugin(hostCallback);
  return plug ? plug->Effect() : nullptr;
}

} // namespace

std::unique_ptr<VstPlugin> CreateVelmarra()
{
  std::string error;
  std::unique_ptr<VstPlugin> plugin =
      VstPlugin::Create(VstModule::FromEntry(&VelmarraEntry, "velmarra"), error);
  // Every caller needs the effect; without one there is nothing to test.
  if (!plugin)
  {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  return plugin;
}

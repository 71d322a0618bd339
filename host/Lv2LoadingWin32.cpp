#include "host/Lv2Loading.h"

std::unique_ptr<HostedPlugin> LoadLv2Plugin(const std::string& bundleOrUri, std::string& error)
{
  error = bundleOrUri + ": LV2 plug-ins are loaded on Linux only";
  return nullptr;
}

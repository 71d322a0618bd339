#include "host/HostedPlugin.h"

#include "host/Vst3Plugin.h"
#include "host/VstPlugin.h"

namespace
{

bool EndsWith(std::string text, const std::string& ending)
{
  while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace

std::unique_ptr<HostedPlugin> LoadHostedPlugin(const std::string& path, std::string& error)
{
  if (EndsWith(path, ".vst3")) return Vst3Plugin::Load(path, error);
  return VstPlugin::Load(path, error);
}

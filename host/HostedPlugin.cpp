#include "host/HostedPlugin.h"

#include "host/ClapPlugin.h"
#include "host/Lv2Loading.h"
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

// "http://...", "urn:...": a name, not a path.
bool IsUri(const std::string& text)
{
  return text.find("://") != std::string::npos || text.rfind("urn:", 0) == 0;
}

} // namespace

std::unique_ptr<HostedPlugin> LoadHostedPlugin(const std::string& path, std::string& error)
{
  if (EndsWith(path, ".vst3")) return Vst3Plugin::Load(path, error);
  if (EndsWith(path, ".clap")) return ClapPlugin::Load(path, error);
  if (EndsWith(path, ".lv2") || IsUri(path)) return LoadLv2Plugin(path, error);
  return VstPlugin::Load(path, error);
}

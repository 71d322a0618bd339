#include "host/Lv2Loading.h"

#include "host/Lv2Plugin.h"

std::unique_ptr<HostedPlugin> LoadLv2Plugin(const std::string& bundleOrUri, std::string& error)
{
  constexpr double kFirstRate = 44100.0;
  return Lv2Plugin::Load(bundleOrUri, kFirstRate, error);
}

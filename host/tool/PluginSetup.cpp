#include "host/tool/PluginSetup.h"

#include "host/BlockRenderer.h"
#include "host/ParameterSearch.h"
#include "host/HostedPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/Listing.h"

namespace
{

std::string ParameterNames(HostedPlugin& plugin)
{
  std::string names;
  for (int i = 0; i < plugin.ParameterCount(); ++i)
    names += (i ? ", '" : "'") + plugin.ParameterName(i) + "'";
  return names;
}

} // namespace

int PluginSetup::Apply(HostedPlugin& plugin, const std::vector<ParameterSetting>& settings,
                       std::ostream& err)
{
  ParameterSearch search(plugin);
  for (const ParameterSetting& setting : settings)
  {
    int index = search.FindParameter(setting.name);
    if (index < 0)
      return Refuse(err, "no parameter is named '" + setting.name + "'; the parameters are " +
                             ParameterNames(plugin));
    std::optional<float> value = search.FindValue(index, setting.value);
    if (!value)
      return Refuse(err, "parameter '" + plugin.ParameterName(index) + "' takes " +
                             search.Accepted(index) + ", not '" + setting.value + "'");
    plugin.SetNormalizedValue(index, *value);
    std::string label = plugin.ParameterLabel(index);
    err << "orvel-host: " << plugin.ParameterName(index) << " = " << plugin.ParameterDisplay(index)
        << (label.empty() ? "" : " " + label) << " (normalised " << Listing::Normalised(*value)
        << ")\n";
  }
  return kExitSuccess;
}

std::unique_ptr<HostedPlugin> PluginSetup::Start(const std::string& module,
                                                 const std::vector<ParameterSetting>& settings,
                                                 double sampleRate, int blockSize,
                                                 std::ostream& err, int& status)
{
  std::string error;
  std::unique_ptr<HostedPlugin> plugin = LoadHostedPlugin(module, error);
  status = kExitFailure;
  if (!plugin)
  {
    Fail(err, error);
    return nullptr;
  }
  plugin->Prepare(sampleRate, blockSize);
  status = Apply(*plugin, settings, err);
  if (status != kExitSuccess) return nullptr;
  return plugin;
}

std::unique_ptr<HostedPlugin>
PluginSetup::StartMeasured(const std::string& module, const std::vector<ParameterSetting>& settings,
                           double sampleRate, int blockSize, std::ostream& err, int& status)
{
  std::unique_ptr<HostedPlugin> plugin =
      Start(module, settings, sampleRate, blockSize, err, status);
  if (!plugin) return nullptr;
  if (plugin->OutputCount() < 1 || !BlockRenderer(*plugin, 1, Precision::Single).Supported())
  {
    status = Fail(err, "the plug-in has no outputs or no processing to measure");
    return nullptr;
  }
  return plugin;
}

#include "host/tool/PluginSetup.h"

#include "host/BlockRenderer.h"
#include "host/ParameterSearch.h"
#include "host/HostedPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/Listing.h"
#include "host/tool/ParameterNames.h"
#include "host/tool/StateLoading.h"

namespace
{

std::string NameList(HostedPlugin& plugin)
{
  std::string names;
  for (int i = 0; i < plugin.ParameterCount(); ++i)
    names += (i ? ", '" : "'") + plugin.ParameterName(i) + "'";
  return names;
}

} // namespace

int PluginSetup::Apply(HostedPlugin& plugin, const std::vector<ParameterSetting>& settings,
                       std::ostream& err, std::ostream& notes)
{
  ParameterSearch search(plugin);
  ParameterNames names(plugin);
  for (const ParameterSetting& setting : settings)
  {
    int index = names.Find(setting.name);
    if (index < 0)
      return Refuse(err, "no parameter is named '" + setting.name + "'; the parameters are " +
                             NameList(plugin));
    std::optional<float> value = search.FindValue(index, setting.value);
    if (!value)
      return Refuse(err, "parameter '" + plugin.ParameterName(index) + "' takes " +
                             search.Accepted(index) + ", not '" + setting.value + "'");
    plugin.SetNormalizedValue(index, *value);
    std::string label = plugin.ParameterLabel(index);
    notes << "orvel-host: " << plugin.ParameterName(index) << " = "
          << plugin.ParameterDisplay(index) << (label.empty() ? "" : " " + label) << " (normalised "
          << Listing::Normalised(*value) << ")\n";
  }
  return kExitSuccess;
}

int PluginSetup::Begin(HostedPlugin& plugin, const StartingPoint& start, std::ostream& err,
                       std::ostream& notes)
{
  if (!start.stateFile.empty())
  {
    std::string loaded;
    if (int status = StateLoading::Load(plugin, start.stateFile, err, loaded)) return status;
    notes << "orvel-host: loaded " << loaded << '\n';
  }
  if (!start.program) return kExitSuccess;
  int count = plugin.ProgramCount();
  if (*start.program >= count)
    return Refuse(
        err, "--program " + std::to_string(*start.program) + ": the plug-in has " +
                 (count > 0 ? std::to_string(count) + " programs, 0 to " + std::to_string(count - 1)
                            : std::string("no programs")));
  plugin.SelectProgram(*start.program);
  notes << "orvel-host: program " << *start.program << " (" << plugin.ProgramNameAt(*start.program)
        << ")\n";
  return kExitSuccess;
}

std::unique_ptr<HostedPlugin> PluginSetup::Start(const std::string& module,
                                                 const std::vector<ParameterSetting>& settings,
                                                 double sampleRate, int blockSize,
                                                 std::ostream& err, std::ostream& notes,
                                                 int& status, const StartingPoint& start)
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
  status = Begin(*plugin, start, err, notes);
  if (status != kExitSuccess) return nullptr;
  status = Apply(*plugin, settings, err, notes);
  if (status != kExitSuccess) return nullptr;
  return plugin;
}

std::unique_ptr<HostedPlugin>
PluginSetup::StartMeasured(const std::string& module, const std::vector<ParameterSetting>& settings,
                           double sampleRate, int blockSize, std::ostream& err, std::ostream& notes,
                           int& status)
{
  std::unique_ptr<HostedPlugin> plugin =
      Start(module, settings, sampleRate, blockSize, err, notes, status);
  if (!plugin) return nullptr;
  if (plugin->OutputCount() < 1 || !BlockRenderer(*plugin, 1, Precision::Single).Supported())
  {
    status = Fail(err, "the plug-in has no outputs or no processing to measure");
    return nullptr;
  }
  return plugin;
}

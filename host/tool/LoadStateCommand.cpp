#include "host/tool/LoadStateCommand.h"

#include "host/HostedPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/FileBytes.h"
#include "host/tool/Listing.h"
#include "host/tool/PluginSetup.h"
#include "host/tool/StateLoading.h"

LoadStateCommand::LoadStateCommand(const Options& given, std::ostream& output, std::ostream& errors,
                                   std::ostream& noted)
  : options(given), out(output), err(errors), notes(noted)
{
}

int LoadStateCommand::Run()
{
  const std::string& path = options.files[0];
  std::string error;
  std::optional<std::vector<std::uint8_t>> state = FileBytes::Read(path, error);
  if (!state) return Fail(err, error);
  int status = kExitSuccess;
  std::unique_ptr<HostedPlugin> plugin =
      PluginSetup::Start(options.module, options.settings, PluginSetup::kDefaultSampleRate,
                         PluginSetup::kDefaultBlockSize, err, notes, status);
  if (!plugin) return status;
  std::string loaded;
  status = StateLoading::Load(*plugin, path, *state, err, loaded);
  if (status != kExitSuccess) return status;
  out << "loaded " << loaded << "\n\n";
  Listing::Parameters(out, *plugin);
  out << '\n';
  Listing::Presets(out, *plugin);
  return kExitSuccess;
}

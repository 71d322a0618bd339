// load-state: a state file (its form chosen by its name; .fxp and .fxb for
// VST 2.4 only) handed back to the plug-in, then its parameters and presets. A file of another
// plug-in is refused and changes nothing.
#pragma once

#include "host/tool/CommandLine.h"
#include "host/tool/PresetFile.h"

#include <cstdint>
#include <ostream>
#include <vector>

class HostedPlugin;
class VstPlugin;

class LoadStateCommand
{
public:
  LoadStateCommand(const Options& options, std::ostream& out, std::ostream& err);
  int Run();

private:
  int LoadPreset(VstPlugin& plugin, PresetForm form, const std::vector<std::uint8_t>& bytes,
                 const std::string& path);
  int LoadRawState(HostedPlugin& plugin, const std::vector<std::uint8_t>& state,
                   const std::string& path);

  const Options& options;
  std::ostream& out;
  std::ostream& err;
};

// save-state: the plug-in's state, after the settings, into a file in the
// form its name chooses: a program (.fxp) or bank (.fxb) file (VST 2.4
// only), or the raw state.
#pragma once

#include "host/tool/CommandLine.h"
#include "host/tool/PresetFile.h"

#include <ostream>

class HostedPlugin;
class VstPlugin;

class SaveStateCommand
{
public:
  SaveStateCommand(const Options& options, std::ostream& out, std::ostream& err,
                   std::ostream& notes);
  int Run();

private:
  int SavePreset(VstPlugin& plugin, PresetForm form, const std::string& path);
  int SaveRawState(HostedPlugin& plugin, const std::string& path);

  const Options& options;
  std::ostream& out;
  std::ostream& err;
  std::ostream& notes;
};

// save-state: the plug-in's state, after the settings, into a file in the
// form its name chooses: a program (.fxp) or bank (.fxb) file, or the raw
// state.
#pragma once

#include "host/tool/CommandLine.h"
#include "host/tool/PresetFile.h"

#include <ostream>

class VstPlugin;

class SaveStateCommand
{
public:
  SaveStateCommand(const Options& options, std::ostream& out, std::ostream& err);
  int Run();

private:
  int SavePreset(VstPlugin& plugin, PresetForm form, const std::string& path);
  int SaveRawState(VstPlugin& plugin, const std::string& path);

  const Options& options;
  std::ostream& out;
  std::ostream& err;
};

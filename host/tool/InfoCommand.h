// info: the effect record, the plug-in's names, every parameter with what
// --set takes for it, and the presets.
#pragma once

#include "host/tool/CommandLine.h"

#include <ostream>

class VstPlugin;

class InfoCommand
{
public:
  InfoCommand(const Options& options, std::ostream& out, std::ostream& err);
  int Run();

private:
  void PrintRecord(VstPlugin& plugin);
  void PrintNames(VstPlugin& plugin);

  const Options& options;
  std::ostream& out;
  std::ostream& err;
};

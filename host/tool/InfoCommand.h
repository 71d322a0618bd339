// info: the effect record and the plug-in's names (VST 2.4) or its format
// and identity (other formats), every parameter with what --set takes for
// it, and the presets.
#pragma once

#include "host/tool/CommandLine.h"

#include <ostream>

class HostedPlugin;
class VstPlugin;

class InfoCommand
{
public:
  InfoCommand(const Options& options, std::ostream& out, std::ostream& err, std::ostream& notes);
  int Run();

private:
  void PrintRecord(VstPlugin& plugin);
  void PrintNames(VstPlugin& plugin);
  void PrintIdentity(HostedPlugin& plugin);

  const Options& options;
  std::ostream& out;
  std::ostream& err;
  std::ostream& notes;
};

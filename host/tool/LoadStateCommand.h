// load-state: a state file (its form chosen by its name; .fxp and .fxb for
// VST 2.4 only) handed back to the plug-in, then its parameters and presets. A file of another
// plug-in is refused and changes nothing.
#pragma once

#include "host/tool/CommandLine.h"

#include <ostream>

class LoadStateCommand
{
public:
  LoadStateCommand(const Options& options, std::ostream& out, std::ostream& err,
                   std::ostream& notes);
  int Run();

private:
  const Options& options;
  std::ostream& out;
  std::ostream& err;
  std::ostream& notes;
};

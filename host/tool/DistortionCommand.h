// distortion: a sine through the plug-in, and the level of its fundamental,
// its THD and its harmonics on the first output.
#pragma once

#include "host/tool/CommandLine.h"

#include <ostream>

class DistortionCommand
{
public:
  DistortionCommand(const Options& options, std::ostream& out, std::ostream& err,
                    std::ostream& notes);
  int Run();

private:
  const Options& options;
  std::ostream& out;
  std::ostream& err;
  std::ostream& notes;
};

// The commands of orvel-host. Each reports its errors on err and returns
// the process's exit status.
#pragma once

#include "host/tool/CommandLine.h"

#include <ostream>

enum ExitStatus
{
  kExitSuccess = 0,
  kExitFailure = 1,
  kExitUsage = 2
};

int RunCommand(const Options& options, std::ostream& out, std::ostream& err);

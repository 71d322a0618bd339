// The commands of orvel-host. Each reports its errors on err and returns
// the process's exit status.
#pragma once

#include "host/tool/CommandLine.h"
#include "host/tool/ExitStatus.h"

#include <ostream>

int RunCommand(const Options& options, std::ostream& out, std::ostream& err);

// The commands of orvel-host. Each reports its errors on err and returns
// the process's exit status.
#pragma once

#include "host/tool/CommandLine.h"
#include "host/tool/ExitStatus.h"

#include <ostream>

// What err is told besides errors and warnings: the settings made and what
// was done (notes), and a render's progress line.
struct Console
{
  bool notes = false;
  bool progress = false;

  // Both on a terminal; --verbose notes anywhere; --quiet neither.
  static Console For(const Options& options, bool errIsTerminal)
  {
    return Console{!options.quiet && (options.verbose || errIsTerminal),
                   !options.quiet && errIsTerminal};
  }
};

int RunCommand(const Options& options, const Console& console, std::ostream& out,
               std::ostream& err);

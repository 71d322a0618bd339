// response: the frequency response on the plug-in's first output, one curve
// per setting, written as a plot or a table.
#pragma once

#include "host/tool/CommandLine.h"

#include <ostream>
#include <vector>

class ResponseCommand
{
public:
  ResponseCommand(const Options& options, std::ostream& out, std::ostream& err);
  int Run();

private:
  // Each --curve with its own settings after the common ones, or one curve
  // of the common settings.
  std::vector<CurveOptions> Curves() const;

  const Options& options;
  std::ostream& out;
  std::ostream& err;
};

// render: an audio file through the plug-in into another, in the format of
// the input with one channel per plug-in output.
#pragma once

#include "host/tool/CommandLine.h"

#include <ostream>

class RenderCommand
{
public:
  RenderCommand(const Options& options, std::ostream& err);
  int Run();

private:
  const Options& options;
  std::ostream& err;
};

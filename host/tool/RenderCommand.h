// render: an audio file through the plug-in into another, in the format of
// the input with one channel per plug-in output. The output may be no
// file the render reads, and appears only when the render is complete.
#pragma once

#include "host/tool/CommandLine.h"

#include <cstdint>
#include <ostream>
#include <string>

class RenderCommand
{
public:
  RenderCommand(const Options& options, std::ostream& err);
  int Run();

private:
  // The warning for a WAV whose data ends before its header says.
  void ReportShortData(const std::string& inPath, std::uint64_t rendered);

  const Options& options;
  std::ostream& err;
};

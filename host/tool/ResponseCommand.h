// response: the frequency response on the plug-in's first output, one curve
// per setting, written as a plot or a table.
#pragma once

#include "host/tool/CommandLine.h"

#include <ostream>
#include <string>
#include <vector>

class OutputFile;
class ResponseCurves;

class ResponseCommand
{
public:
  ResponseCommand(const Options& options, std::ostream& out, std::ostream& err,
                  std::ostream& notes);
  int Run();

private:
  // Each --curve with its own settings after the common ones, or one curve
  // of the common settings.
  std::vector<CurveOptions> Curves() const;
  // An exit status: each curve measured at the curves' frequencies.
  int Measure(ResponseCurves& curves, double sampleRate, double level);
  // An exit status: the curves in the form the name chooses.
  int Write(const ResponseCurves& curves, OutputFile& output);

  const Options& options;
  std::ostream& out;
  std::ostream& err;
  std::ostream& notes;
};

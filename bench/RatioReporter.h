#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the runs as the console reporter does and keeps, per benchmark,
// the fastest nanoseconds per frame of its repetitions, so that ratios of
// one benchmark to another can be printed once all have run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
  // A benchmark registered under this name processes this many frames in
  // one iteration.
  void Expect(const std::string& name, double framesPerIteration);
  void ReportRuns(const std::vector<Run>& runs) override;

  // Nanoseconds per frame, or a negative value for a benchmark that did not
  // run or failed.
  double NanosecondsPerFrame(const std::string& name) const;
  // Whether a benchmark stopped with an error, such as a bare loop whose
  // output differs from the plug-in's.
  bool AnyFailed() const { return failed; }

private:
  std::map<std::string, double> framesPerIteration;
  std::map<std::string, double> best;
  bool failed = false;
};

#include "bench/RatioBenchmarkMain.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

int RunRatioBenchmarks(int argc, char** argv, const RatioBenchmarkRun& run)
{
  bool smoke = false;
  for (int i = 1; i < argc; ++i) smoke |= std::strcmp(argv[i], "--smoke") == 0;
  std::string minTime = smoke ? "--benchmark_min_time=0.005" : run.fullMinTime;
  std::string repetitions = run.fullRepetitions;
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args = {argv[0], minTime.data()};
  if (!smoke) args.insert(args.end(), {repetitions.data(), interleave.data()});
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--smoke") != 0) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  RatioReporter reporter;
  run.registerCases(reporter);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const bool complete = run.printSummary(reporter);
  benchmark::Shutdown();
  if (reporter.AnyFailed()) return 1;
  return smoke && !complete ? 1 : 0;
}

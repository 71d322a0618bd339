#pragma once

class RatioReporter;

// The main of a benchmark program whose cases are measured against each
// other: a full run (its minimum time and repetitions, interleaved) or, with
// --smoke, a short one; flags on the command line come after the defaults,
// so they win. A smoke run fails only when a ratio is missing.
struct RatioBenchmarkRun
{
  const char* fullMinTime;     // as "--benchmark_min_time=0.1"
  const char* fullRepetitions; // as "--benchmark_repetitions=5"
  void (*registerCases)(RatioReporter& reporter);
  // False when some ratio could not be formed.
  bool (*printSummary)(const RatioReporter& reporter);
};

int RunRatioBenchmarks(int argc, char** argv, const RatioBenchmarkRun& run);

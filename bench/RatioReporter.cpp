#include "bench/RatioReporter.h"

#include <algorithm>

void RatioReporter::Expect(const std::string& name, double frames)
{
  framesPerIteration[name] = frames;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs)
  {
    const std::string& name = run.run_name.function_name;
    const auto frames = framesPerIteration.find(name);
    if (run.error_occurred) failed = true;
    if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0 ||
        frames == framesPerIteration.end())
      continue;
    const double ns = run.real_accumulated_time * 1e9 / (double(run.iterations) * frames->second);
    const auto known = best.find(name);
    best[name] = known == best.end() ? ns : std::min(known->second, ns);
  }
}

double RatioReporter::NanosecondsPerFrame(const std::string& name) const
{
  const auto found = best.find(name);
  return found == best.end() ? -1.0 : found->second;
}

// The plug-in's cost of loading, in fresh processes as a host that scans or
// opens a project meets it: from dlopen to the first processed block of the
// first instance, the same for each further instance, and the memory each
// further instance adds (heap in use and resident pages). Each process gives
// the median of its further instances; the figures printed are medians over
// the processes. The modules given run interleaved, so their figures sit
// side by side.
//
//   orvel_bench_cold_start [--runs N] [--smoke] [module.so ...]
//
// Without modules it measures ./orvel-eq.so. --smoke makes three runs and
// only checks that every child reports.
#include "host/VstModule.h"
#include "host/VstPlugin.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace
{

constexpr int kInstances = 9; // the first and eight further ones
constexpr int kFrames = 512;
constexpr int kChannels = 2;
constexpr double kRate = 48000.0;
constexpr int kDefaultRuns = 31;

using Clock = std::chrono::steady_clock;

// What one fresh process measured.
struct ChildFigures
{
  double firstMs = 0;
  // Medians over the further instances.
  double furtherMs = 0;
  double heapBytes = 0;
  double residentBytes = 0;
};

long long HeapInUse()
{
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
}

long long ResidentBytes()
{
  long long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return resident * sysconf(_SC_PAGESIZE);
}

// One stereo block of a quiet tone, in the host's float buffers.
struct Block
{
  std::array<std::vector<float>, kChannels> in, out;
  std::array<float*, kChannels> inPointers{}, outPointers{};
  Block()
  {
    for (int c = 0; c < kChannels; ++c)
    {
      in[c].resize(kFrames);
      out[c].resize(kFrames);
      for (int i = 0; i < kFrames; ++i) in[c][i] = 0.25f * float((i * 7 + c) % 32) / 32.0f;
      inPointers[c] = in[c].data();
      outPointers[c] = out[c].data();
    }
  }
};

// An instance as a host starts it, up to its first processed block.
bool StartInstance(const std::shared_ptr<VstModule>& module, Block& block,
                   std::vector<std::unique_ptr<VstPlugin>>& live, std::string& error)
{
  std::unique_ptr<VstPlugin> plug = VstPlugin::Create(module, error);
  if (!plug) return false;
  plug->Prepare(kRate, kFrames);
  plug->SetMainsOn(true);
  if (!plug->ProcessReplacing(block.inPointers.data(), block.outPointers.data(), kFrames))
  {
    error = "no processReplacing";
    return false;
  }
  live.push_back(std::move(plug));
  return true;
}

double MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int RunChild(const char* path)
{
  Block block;
  std::vector<std::unique_ptr<VstPlugin>> live;
  live.reserve(kInstances);
  std::string error;
  const Clock::time_point loadStart = Clock::now();
  std::shared_ptr<VstModule> module = VstModule::Load(path, error);
  if (!module || !StartInstance(module, block, live, error))
  {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  ChildFigures figures;
  figures.firstMs = MillisecondsBetween(loadStart, Clock::now());
  // The median of the instances' own growth: a one-time cost of the process
  // (a table that grows once) does not count as an instance's.
  std::vector<double> times, heap, resident;
  for (int i = 1; i < kInstances; ++i)
  {
    const long long heapBefore = HeapInUse(), residentBefore = ResidentBytes();
    const Clock::time_point start = Clock::now();
    if (!StartInstance(module, block, live, error))
    {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    times.push_back(MillisecondsBetween(start, Clock::now()));
    heap.push_back(double(HeapInUse() - heapBefore));
    resident.push_back(double(ResidentBytes() - residentBefore));
  }
  figures.furtherMs = Median(times);
  figures.heapBytes = Median(heap);
  figures.residentBytes = Median(resident);
  std::printf("%.6f %.6f %.1f %.1f\n", figures.firstMs, figures.furtherMs, figures.heapBytes,
              figures.residentBytes);
  return 0;
}

// Runs this program again as a child on the module and reads its one line.
bool MeasureInFreshProcess(const std::string& self, const std::string& module, ChildFigures& out)
{
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string childFlag = "--child";
  char* argv[] = {const_cast<char*>(self.c_str()), childFlag.data(),
                  const_cast<char*>(module.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0)
  {
    close(pipeEnds[0]);
    return false;
  }
  std::FILE* reading = fdopen(pipeEnds[0], "r");
  const int fields = std::fscanf(reading, "%lf %lf %lf %lf", &out.firstMs, &out.furtherMs,
                                 &out.heapBytes, &out.residentBytes);
  std::fclose(reading);
  int status = 0;
  waitpid(pid, &status, 0);
  return fields == 4 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Options
{
  int runs = kDefaultRuns;
  bool smoke = false;
  std::vector<std::string> modules;
};

Options ParseOptions(int argc, char** argv)
{
  Options options;
  for (int i = 1; i < argc; ++i)
  {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      options.runs = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--smoke") == 0)
      options.smoke = true;
    else
      options.modules.push_back(argv[i]);
  }
  if (options.smoke) options.runs = 3;
  if (options.modules.empty()) options.modules.push_back("./orvel-eq.so");
  return options;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv[2]);
  const Options options = ParseOptions(argc, argv);
  const std::string self = "/proc/self/exe";
  const std::size_t count = options.modules.size();
  std::vector<std::vector<ChildFigures>> figures(count);
  for (int run = 0; run < options.runs; ++run)
  {
    for (std::size_t m = 0; m < count; ++m)
    {
      ChildFigures child;
      if (!MeasureInFreshProcess(self, options.modules[m], child))
      {
        std::fprintf(stderr, "the child process on %s reported nothing\n",
                     options.modules[m].c_str());
        return 1;
      }
      figures[m].push_back(child);
    }
  }
  std::printf("cold start, median of %d fresh processes each, %d instances per process\n",
              options.runs, kInstances);
  std::printf("%-11s %-12s %-12s %-16s %-16s %s\n", "", "first ms", "further ms", "heap B/instance",
              "RSS B/instance", "module");
  for (std::size_t m = 0; m < count; ++m)
  {
    const auto median = [&](double ChildFigures::*field)
    {
      std::vector<double> values;
      for (const ChildFigures& child : figures[m]) values.push_back(child.*field);
      return Median(values);
    };
    std::printf("%-11s %-12.3f %-12.3f %-16.0f %-16.0f %s\n", "median",
                median(&ChildFigures::firstMs), median(&ChildFigures::furtherMs),
                median(&ChildFigures::heapBytes), median(&ChildFigures::residentBytes),
                options.modules[m].c_str());
  }
  return 0;
}

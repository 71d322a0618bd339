#include "tests/lifecycle/ModuleCycle.h"

#include "host/VstPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

constexpr double kSampleRate = 44100.0;
constexpr int kBlockSize = 256;
// glibc's per-thread cache keeps up to seven freed blocks of each small size
// and counts them as in use; they fill up at random cycles (about 4 KB over
// 900 cycles here, none with the cache switched off). Any block lost in
// every cycle, 32 bytes at the least, exceeds this over 900 cycles.
constexpr long long kHeapTolerance = 16 * 1024;
// Wine's heaps commit memory in steps of 64 KiB and keep it; the heap
// figure is the fine one.
constexpr long long kPrivateTolerance = 64 * 1024;

} // namespace

int LifecycleCycles(int byDefault)
{
  const char* text = std::getenv("ORVEL_LIFECYCLE_CYCLES");
  const int cycles = text ? std::atoi(text) : 0;
  return cycles > 0 ? cycles : byDefault;
}

ModuleCycle::ModuleCycle(std::string modulePath, Step step)
  : path(std::move(modulePath)), whileOpen(std::move(step)), block(kBlockSize)
{
}

std::string ModuleCycle::Run()
{
  {
    std::string error;
    std::unique_ptr<VstPlugin> plug = VstPlugin::Load(path, error);
    if (!plug) return error;
    plug->Prepare(kSampleRate, kBlockSize);
    plug->SetMainsOn(true);
    block.FillNoise(rng);
    if (!block.Run(*plug, ProcessEntry::Replacing)) return "no processReplacing";
    if (!block.OutputFinite()) return "a block of noise gave output that is not finite";
    plug->SetMainsOn(false);
    if (whileOpen)
    {
      const std::string fault = whileOpen(*plug);
      if (!fault.empty()) return fault;
    }
  } // effClose, then the last reference to the module goes and it unloads.
  if (ProcessUsage::HasModule(path))
    return "the module is still loaded after its last effect closed";
  return {};
}

ModuleCycle::Drift ModuleCycle::RunMany(int cycles)
{
  Drift drift;
  drift.cycles = cycles;
  drift.warmUpCycles = std::min(cycles, std::max(5, cycles / 10));
  const auto start = std::chrono::steady_clock::now();
  for (int cycle = 1; cycle <= cycles; ++cycle)
  {
    const std::string fault = Run();
    if (!fault.empty())
    {
      ADD_FAILURE() << "cycle " << cycle << ": " << fault;
      break;
    }
    if (cycle == drift.warmUpCycles) drift.afterWarmUp = ProcessUsage::Now();
  }
  drift.atEnd = ProcessUsage::Now();
  drift.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return drift;
}

void ModuleCycle::ExpectSteady(const Drift& drift)
{
  std::printf("%d cycles in %.2f s (%.2f ms each)\nafter cycle %d: %s\nafter cycle %d: %s\n",
              drift.cycles, drift.seconds, 1000.0 * drift.seconds / drift.cycles,
              drift.warmUpCycles, drift.afterWarmUp.Describe().c_str(), drift.cycles,
              drift.atEnd.Describe().c_str());
  EXPECT_EQ(drift.atEnd.handles, drift.afterWarmUp.handles);
  EXPECT_EQ(drift.atEnd.gdiObjects, drift.afterWarmUp.gdiObjects);
  EXPECT_EQ(drift.atEnd.userObjects, drift.afterWarmUp.userObjects);
  if (ORVEL_UNDER_ASAN)
    GTEST_SKIP() << "AddressSanitizer's quarantine and padding make heap figures meaningless";
  const int measured = drift.cycles - drift.warmUpCycles;
  EXPECT_LE(drift.atEnd.heapBytes - drift.afterWarmUp.heapBytes, kHeapTolerance)
      << "over " << measured << " cycles";
  EXPECT_LE(drift.atEnd.privateBytes - drift.afterWarmUp.privateBytes, kPrivateTolerance)
      << "over " << measured << " cycles";
}

// A host's whole use of the plug-in module, from loading it to unloading
// it, repeated many times in one process.
#pragma once

#include "tests/lifecycle/HostBlock.h"
#include "tests/support/ProcessUsage.h"

#include <functional>
#include <string>

class VstPlugin;

// The number of cycles a test runs: ORVEL_LIFECYCLE_CYCLES when set,
// otherwise the test's own default.
int LifecycleCycles(int byDefault);

class ModuleCycle
{
public:
  // Runs while the effect is open, after its block; empty when it found
  // nothing wrong, otherwise what it found.
  using Step = std::function<std::string(VstPlugin&)>;

  ModuleCycle(std::string path, Step whileOpen = {});

  // Load, entry, effOpen, sample rate and block size, processing on, one
  // block of noise, processing off, the extra step, effClose, unload.
  // Empty when all went as a host expects, otherwise what went wrong.
  std::string Run();

  // What the process held after the warm-up cycles and after the last.
  struct Drift
  {
    int cycles = 0;
    int warmUpCycles = 0;
    ProcessUsage afterWarmUp;
    ProcessUsage atEnd;
    double seconds = 0.0;
  };
  // Runs the cycles, stopping at the first that goes wrong (a test
  // failure says which). The first tenth, and at least the first five,
  // warm up: they make what the process keeps once made (window classes,
  // the system's caches, the allocator's reserves).
  Drift RunMany(int cycles);

  // Prints the figures and checks that nothing grew from the warm-up to
  // the end beyond what the process's allocators keep in reserve.
  static void ExpectSteady(const Drift& drift);

private:
  std::string path;
  Step whileOpen;
  HostBlock block;
  std::mt19937 rng;
};

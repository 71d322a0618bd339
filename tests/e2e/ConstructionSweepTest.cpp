// Construction that runs out of memory at any one allocation: the entry
// gives none, with no exception, no abort and nothing left behind, or a
// record that works. The n-th allocation of one construction fails, for
// every n: operator new and the C library's allocators alike, for the
// first construction of a process (a fresh process for each n) and for a
// later one.
#include "host/VstModule.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{

constexpr int kFrames = 64;

VstIntPtr SilentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
  return 0;
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstIntPtr value = 0, float opt = 0.0f)
{
  return effect->dispatcher(effect, opcode, 0, value, nullptr, opt);
}

// What a host relies on first: the counts, the flags, and a block that
// comes out filtered. Empty when all hold.
std::string Faults(AEffect* effect)
{
  std::string faults;
  if (effect->numParams != 10) faults += " numParams " + std::to_string(effect->numParams);
  if (effect->numPrograms != 30) faults += " numPrograms " + std::to_string(effect->numPrograms);
  const VstInt32 flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsCanMono;
  if ((effect->flags & flags) != flags) faults += " flags " + std::to_string(effect->flags);
  Dispatch(effect, effOpen);
  Dispatch(effect, effSetSampleRate, 0, 44100.0f);
  Dispatch(effect, effSetBlockSize, kFrames);
  Dispatch(effect, effMainsChanged, 1);
  float in[kFrames], left[kFrames], right[kFrames];
  for (float& x : in) x = 0.5f;
  float* inputs[] = {in, in};
  float* outputs[] = {left, right};
  effect->processReplacing(effect, inputs, outputs, kFrames);
  // At the defaults: x + 0.01 sin(x).
  const float expected = static_cast<float>(0.5 + 0.01 * std::sin(0.5));
  for (int i = 0; i < kFrames; ++i)
  {
    if (left[i] != expected || right[i] != expected)
    {
      faults += " frame " + std::to_string(i) + " gives " + std::to_string(left[i]) + ", " +
                std::to_string(right[i]);
      break;
    }
  }
  return faults;
}

struct Outcome
{
  bool made = false;    // the entry gave a record
  long allocations = 0; // seen while constructing
  std::string faults;   // of a record that was made
};

// One construction with its n-th allocation failing (none for n = 0),
// checked and closed again.
Outcome Construct(VstPluginMainProc entry, long n)
{
  FailingAllocator::Arm(n);
  AEffect* effect = entry(SilentHost);
  Outcome outcome;
  outcome.allocations = FailingAllocator::Disarm().allocations;
  if (!effect) return outcome;
  outcome.made = true;
  outcome.faults = Faults(effect);
  Dispatch(effect, effClose);
  return outcome;
}

// Memory that nothing can reach any longer. Only the sanitizer's leak
// checker can tell; elsewhere the byte counts below stand in.
bool LeakCheckerFindsLeaks()
{
#if defined(__SANITIZE_ADDRESS__)
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

std::shared_ptr<VstModule> LoadModule()
{
  std::string error;
  auto module = VstModule::Load(ORVEL_MODULE_PATH, error);
  EXPECT_TRUE(module) << error;
  return module;
}

// What a child process reports of the first construction in it.
struct FirstReport
{
  bool made;
  long allocations;
  long retained; // blocks held after the effect was closed
  bool leaks;
  char faults[200];
};

// The module loaded in a fresh process and its first construction made
// with the n-th allocation failing. Never returns in the child.
bool FirstConstructionInChild(long n, FirstReport& report, std::string& failure)
{
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0)
  {
    close(fds[0]);
    FirstReport r{};
    std::string error;
    auto module = VstModule::Load(ORVEL_MODULE_PATH, error);
    if (module)
    {
      const long before = FailingAllocator::BlocksInUse();
      Outcome outcome;
      try
      {
        outcome = Construct(module->Entry(), n);
      }
      catch (...)
      {
        outcome.faults = "an exception left the entry";
      }
      r.retained = FailingAllocator::BlocksInUse() - before;
      r.made = outcome.made;
      r.allocations = outcome.allocations;
      r.leaks = LeakCheckerFindsLeaks();
      std::snprintf(r.faults, sizeof r.faults, "%s", outcome.faults.c_str());
    }
    else
    {
      std::snprintf(r.faults, sizeof r.faults, "not loaded: %s", error.c_str());
    }
    const ssize_t written = write(fds[1], &r, sizeof r);
    _exit(written == sizeof r ? 0 : 3);
  }
  close(fds[1]);
  const ssize_t got = read(fds[0], &report, sizeof report);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status))
    failure = "ended by signal " + std::to_string(WTERMSIG(status));
  else if (got != sizeof report)
    failure = "reported nothing (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return failure.empty();
}

} // namespace

TEST(ConstructionSweep, FirstConstructionOfAProcess)
{
  FirstReport clean{};
  std::string failure;
  ASSERT_TRUE(FirstConstructionInChild(0, clean, failure)) << failure;
  ASSERT_TRUE(clean.made) << clean.faults;
  ASSERT_STREQ(clean.faults, "");
  ASSERT_FALSE(clean.leaks);
  ASSERT_GT(clean.allocations, 0);
  for (long n = 1; n <= clean.allocations; ++n)
  {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(clean.allocations));
    FirstReport report{};
    ASSERT_TRUE(FirstConstructionInChild(n, report, failure)) << failure;
    EXPECT_STREQ(report.faults, "");
    EXPECT_FALSE(report.leaks);
    // What the process keeps (bitmaps waiting in the cache) can only be less
    // than after a construction that ran through.
    EXPECT_LE(report.retained, clean.retained);
  }
}

TEST(ConstructionSweep, LaterConstruction)
{
  const auto module = LoadModule();
  ASSERT_TRUE(module);
  const Outcome clean = Construct(module->Entry(), 0);
  ASSERT_TRUE(clean.made);
  ASSERT_EQ(clean.faults, "");
  ASSERT_GT(clean.allocations, 0);
  for (long n = 1; n <= clean.allocations; ++n)
  {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(clean.allocations));
    const long before = FailingAllocator::BlocksInUse();
    Outcome outcome;
    try
    {
      outcome = Construct(module->Entry(), n);
    }
    catch (...)
    {
      ADD_FAILURE() << "an exception left the entry";
      FailingAllocator::Disarm();
      continue;
    }
    EXPECT_EQ(outcome.faults, "");
    EXPECT_EQ(FailingAllocator::BlocksInUse(), before) << (outcome.made ? "made" : "none");
    EXPECT_FALSE(LeakCheckerFindsLeaks());
  }
}

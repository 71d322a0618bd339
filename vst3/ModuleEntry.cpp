// The module's exported entries: the factory, and the load and unload calls
// hosts make around it.
#include "core/FloatMode.h"
#include "core/ModuleExport.h"
#include "vst3/Vst3Factory.h"

#include <atomic>
#include <new>

namespace
{

// Nothing to set up or tear down: the count only balances the host's calls.
std::atomic<int> entryCount{0};

bool Enter()
{
  const FloatMode mode;
  ++entryCount;
  return true;
}

bool Leave()
{
  const FloatMode mode;
  return --entryCount >= 0;
}

} // namespace

// A new factory for every call: each caller owns the reference it gets.
ORVEL_EXPORT vst3::IPluginFactory* GetPluginFactory()
{
  const FloatMode mode;
  return new (std::nothrow) Vst3Factory;
}

#if defined(_WIN32)
ORVEL_EXPORT bool InitDll()
{
  return Enter();
}

ORVEL_EXPORT bool ExitDll()
{
  return Leave();
}
#else
ORVEL_EXPORT bool ModuleEntry(void*)
{
  return Enter();
}

ORVEL_EXPORT bool ModuleExit()
{
  return Leave();
}
#endif

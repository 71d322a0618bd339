// The module loaded, used and unloaded a thousand times in one process, as a
// host does when a project is opened and closed again and again: dlopen and
// dlclose natively, LoadLibrary and FreeLibrary under Wine.
#include "tests/lifecycle/ModuleCycle.h"

#include <gtest/gtest.h>

TEST(Lifecycle, LoadingAndUnloadingTheModuleAThousandTimesLeavesNothingBehind)
{
  ModuleCycle cycle(ORVEL_MODULE_PATH);
  ModuleCycle::ExpectSteady(cycle.RunMany(LifecycleCycles(1000)));
}

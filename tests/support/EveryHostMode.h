#pragma once

#include "tests/support/ModeCaller.h"

#include <gtest/gtest.h>

// Runs the host's part of a test, run(caller, outcome), first in the default
// mode and then in each host mode, each time with a ModeCaller of its own: no
// call may leave the caller's mode changed, and every outcome must be the
// default's, as expectSame(outcome, expected) judges.
template <class Outcome, class Run, class ExpectSame>
void ExpectEveryHostModeAsTheDefault(Run run, ExpectSame expectSame)
{
  ModeCaller calm(ModeCaller::kDefault);
  Outcome expected{};
  run(calm, expected);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(calm.ModeChanges(), "") << ModeCaller::kDefault.name;
  for (const ModeCaller::Mode& mode : ModeCaller::kHostModes)
  {
    SCOPED_TRACE(mode.name);
    ModeCaller caller(mode);
    Outcome outcome{};
    run(caller, outcome);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(caller.ModeChanges(), "");
    expectSame(outcome, expected);
  }
}

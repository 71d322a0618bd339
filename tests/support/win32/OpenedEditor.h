#pragma once

#include "tests/support/win32/EditorSession.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"

#include <gtest/gtest.h>

// What a test of the open editor starts from: the real module's editor
// opened in the first host frame and painted by its first redraw ticks (the
// stepped knobs adopt their values then), with the host's log cleared.
class OpenedEditor : public ::testing::Test
{
protected:
  static constexpr int kFirstTicks = 3;

  void SetUp() override
  {
    ASSERT_TRUE(session.Loaded()) << session.Error();
    ASSERT_NE(session.Open(HostFrame(0)), nullptr);
    ASSERT_EQ(RunTicks(session.Window(), kFirstTicks), kFirstTicks);
    session.Host().ClearLog();
  }

  EditorSession session;
};

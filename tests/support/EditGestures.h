#pragma once

#include "host/HostContext.h"
#include "tests/support/PanelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

// What the panel's controls send the host, worked out from their rules
// rather than read from the editor, for the window suites of every platform.

constexpr double kGainDefault = 20.0 / 30.0;  // 0 dB on -20 .. 10
constexpr double kLevelDefault = 0.5;         // 0 dB on -20 .. 20
constexpr double kAutomationTolerance = 1e-6; // the host receives floats

// The knob drag: moving up raises the value by the distance over the knob's
// height and the gearing 4, ten times finer with shift or control; limited
// to 0 .. 1.
inline double AfterDrag(double value, int dY, const ControlArea& knob, bool fine)
{
  const double gearing = fine ? 40.0 : 4.0;
  return std::clamp(value + dY / double(knob.top - knob.bottom) / gearing, 0.0, 1.0);
}

// The calls that make up edit gestures, in order.
inline std::vector<HostCall> EditGesture(const HostContext& host)
{
  std::vector<HostCall> calls;
  for (const HostCall& call : host.Calls())
    if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterAutomate ||
        call.opcode == audioMasterEndEdit)
      calls.push_back(call);
  return calls;
}

// One drag of the parameter's control: begin, an automation with each of
// the values, end.
inline void ExpectDragGesture(const std::vector<HostCall>& calls, int param,
                              const std::vector<double>& values)
{
  ASSERT_EQ(calls.size(), values.size() + 2);
  EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls.front().index, param);
  for (size_t i = 0; i < values.size(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i + 1].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[i + 1].index, param);
    EXPECT_NEAR(calls[i + 1].opt, values[i], kAutomationTolerance);
  }
  EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
  EXPECT_EQ(calls.back().index, param);
}

// The last automation the host received for the parameter, or -1 when none.
inline float LastAutomation(const HostContext& host, int param)
{
  float last = -1.0f;
  for (const HostCall& call : host.Calls(audioMasterAutomate))
    if (call.index == param) last = call.opt;
  return last;
}

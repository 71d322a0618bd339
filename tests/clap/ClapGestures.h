#pragma once

#include "host/ClapEvents.h"
#include "plug/EqParameterTable.h"

#include <gtest/gtest.h>

#include <vector>

// A gesture as the host sees it: begin, values rising, end, for one id.
inline void ExpectRisingGesture(const std::vector<ClapOutputEvents::Event>& events, clap_id id,
                                double last)
{
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
  double previous = kEqParameters[id].defaultValue;
  for (size_t i = 0; i < events.size(); ++i)
  {
    EXPECT_EQ(events[i].paramId, id);
    EXPECT_EQ(events[i].time, 0u);
    if (i == 0 || i + 1 == events.size()) continue;
    EXPECT_EQ(events[i].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_GT(events[i].value, previous);
    previous = events[i].value;
  }
  EXPECT_EQ(previous, last);
}

#pragma once

#include <cstdint>

// One input/output configuration the plug-in declares.
struct ChannelPair
{
  int32_t nIn = 0;
  int32_t nOut = 0;
};

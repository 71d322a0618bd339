#pragma once

#include <cstdint>

struct IMidiMessage
{
  int32_t offset = 0; // frame within the block
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
};

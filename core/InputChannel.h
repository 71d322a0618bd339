#pragma once

#include "core/HeapBuffer.h"

// One entry of the input table with the scratch it falls back on.
struct InputChannel
{
  bool connected = false;
  double** slot = nullptr;
  HeapBuffer scratch; // one block of doubles
};

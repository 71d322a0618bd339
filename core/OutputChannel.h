#pragma once

#include "core/HeapBuffer.h"

// One entry of the output table, its scratch, and where the float path
// delivers the block.
struct OutputChannel
{
  bool connected = false;
  double** slot = nullptr;
  float* hostDestination = nullptr;
  HeapBuffer scratch; // one block of doubles
};

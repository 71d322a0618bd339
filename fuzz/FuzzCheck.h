#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property stops the run the way a sanitizer does, so libFuzzer
// keeps the input as a crash.
inline void Require(bool holds, const char* property)
{
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", property);
  std::abort();
}

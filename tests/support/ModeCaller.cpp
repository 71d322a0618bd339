#include "tests/support/ModeCaller.h"

#include <cstdio>

#include <xmmintrin.h>

void ModeCaller::In(const std::string& what, const std::function<void()>& call)
{
  const unsigned int own = _mm_getcsr();
  _mm_setcsr(mode);
  call();
  const unsigned int after = _mm_getcsr();
  _mm_setcsr(own);
  if (after == mode) return;
  char text[64];
  std::snprintf(text, sizeof text, ": 0x%04X before, 0x%04X after\n", mode, after);
  modeChanges += what + text;
}

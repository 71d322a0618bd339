#include "editor/x11/DoubleClickRule.h"

#include <cstdlib>

bool DoubleClickRule::Press(unsigned button, int x, int y, unsigned long timeMs)
{
  // The server's clock is a 32-bit count that wraps.
  const unsigned long elapsed = (timeMs - lastTime) & 0xFFFFFFFFul;
  const bool completes = pending && button == lastButton && elapsed < kTimeMs &&
                         std::abs(x - lastX) <= kReach && std::abs(y - lastY) <= kReach;
  pending = !completes;
  lastButton = button;
  lastX = x;
  lastY = y;
  lastTime = timeMs;
  return completes;
}

#pragma once

// Tells a double click from two clicks as Windows does: a second press of the
// same button within the double-click time (500 ms) and inside a 4 × 4
// rectangle centred on the first press. The press after a double click
// starts a new pair.
class DoubleClickRule
{
public:
  static constexpr unsigned long kTimeMs = 500;
  static constexpr int kReach = 2; // half the rectangle's side

  // A press of the button at (x, y) at the time in milliseconds (the X
  // server's clock); true when it completes a double click.
  bool Press(unsigned button, int x, int y, unsigned long timeMs);

private:
  bool pending = false;
  unsigned lastButton = 0;
  int lastX = 0;
  int lastY = 0;
  unsigned long lastTime = 0;
};

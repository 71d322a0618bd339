#pragma once

// A parameter change a host times within a block: it takes effect from the
// frame at offset on, as a host's normalised value.
struct TimedChange
{
  int offset;
  int paramIndex;
  double normalizedValue;
};

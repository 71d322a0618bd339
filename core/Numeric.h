#pragma once

#include <climits>
#include <cmath>

// Truncated towards zero, defined for every double: NaN gives 0, values
// beyond the int range give its nearest end.
inline int TruncateToInt(double value)
{
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

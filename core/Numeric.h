#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

// Truncated towards zero, defined for every double: NaN gives 0, values
// beyond the int range give its nearest end.
inline int TruncateToInt(double value)
{
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// A four-character code, the first character in the most significant byte.
constexpr int32_t FourChars(char a, char b, char c, char d)
{
  return int32_t((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
                 (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d)));
}

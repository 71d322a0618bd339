#pragma once

#include <cstdint>
#include <cstring>

// The bits of a double and back, for tests that compare results exactly
// (signed zeros and NaNs included) or build awkward values.
inline uint64_t Bits(double value)
{
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double FromBits(uint64_t bits)
{
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

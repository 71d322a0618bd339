#pragma once

#include <cstdint>
#include <limits>

// The same samples on every platform: integer arithmetic only, values up to
// 2 in magnitude with now and then a subnormal, a signed zero, a huge value,
// an infinity or a NaN. state carries the generator from sample to sample.
inline double EveryCaseSample(uint32_t& state, int64_t i)
{
  state = state * 1664525u + 1013904223u;
  const double specials[] = {5e-324,
                             -0.0,
                             1e30,
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             1.0,
                             -1.0};
  if (i % 211 == 17) return specials[(i / 211) % 7];
  return double(int32_t(state >> 8) - (1 << 23)) / double(1 << 22);
}

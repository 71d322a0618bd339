#include "tests/support/RenderConfigurations.h"

#include <limits>

namespace render_configurations
{

Settings ConfigurationSettings(int configuration)
{
  Settings s = {0, 2, 0, 4, 0, 5, 0, 0, 0, 0};
  const EqParam params[kSections] = {ParamHpf,       ParamLowShelfLevel,  ParamMid1Level,
                                     ParamMid2Level, ParamHighShelfLevel, ParamGain,
                                     ParamOversample};
  const double on[kSections] = {3, 9.5, -12, 4.3, -7.1, -5, 1};
  for (int b = 0; b < kSections; ++b)
    if (configuration & (1 << b)) s[params[b]] = on[b];
  return s;
}

double Sample(uint32_t& state, int64_t i)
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

} // namespace render_configurations

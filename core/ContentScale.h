#pragma once

#include <cmath>

// The scale the panel draws at that is nearest to a factor a host or a
// screen asks for: 1 below 1.25, 1.5 below 1.75, 2 from there on; halfway
// goes to the larger, so that text stays readable. 0 for a factor that is
// not a positive finite number.
inline double NearestContentScale(double factor)
{
  if (!(factor > 0.0) || !std::isfinite(factor)) return 0.0;
  if (factor < 1.25) return 1.0;
  return factor < 1.75 ? 1.5 : 2.0;
}

#include "vst3/ProgramParameter.h"

#include <algorithm>
#include <cmath>

namespace program_parameter
{

int ProgramAt(double normalized, int count)
{
  if (count <= 1 || !(normalized > 0.0)) return 0;
  const double steps = count - 1;
  return static_cast<int>(std::min(steps, std::floor(std::min(normalized, 1.0) * count)));
}

double NormalizedOf(int program, int count)
{
  return count <= 1 ? 0.0 : static_cast<double>(program) / (count - 1);
}

} // namespace program_parameter

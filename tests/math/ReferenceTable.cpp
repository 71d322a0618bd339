#include "tests/math/ReferenceTable.h"
#include "tests/support/DoubleBits.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace
{

double FromHex(const std::string& hex)
{
  return FromBits(std::strtoull(hex.c_str(), nullptr, 16));
}

} // namespace

std::vector<ReferenceRow> LoadReferenceTable()
{
  const char* chosen = std::getenv("ORVEL_MATH_REFERENCE");
  std::ifstream in(chosen && *chosen ? chosen : ORVEL_MATH_REFERENCE_TABLE);
  std::vector<ReferenceRow> rows;
  std::string line;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string function, input, reference, residual;
    fields >> function >> input >> reference >> residual;
    rows.push_back({function, FromHex(input), FromHex(reference),
                    residual.empty() ? std::numeric_limits<double>::quiet_NaN()
                                     : std::strtod(residual.c_str(), nullptr)});
  }
  return rows;
}

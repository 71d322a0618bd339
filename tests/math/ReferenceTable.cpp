#include "tests/math/ReferenceTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{

double FromBits(const std::string& hex)
{
  const uint64_t bits = std::strtoull(hex.c_str(), nullptr, 16);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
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
    rows.push_back(
        {function, FromBits(input), FromBits(reference), std::strtod(residual.c_str(), nullptr)});
  }
  return rows;
}

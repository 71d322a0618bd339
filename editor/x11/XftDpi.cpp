#include "editor/x11/XftDpi.h"

#include <cstring>
#include <string>

namespace
{

constexpr const char* kName = "Xft.dpi";

// Digits with at most one point; what follows them ends the number.
double LeadingNumber(const std::string& text)
{
  double value = 0.0;
  double unit = 0.0;
  for (const char c : text)
  {
    if (c == '.' && unit == 0.0)
      unit = 1.0;
    else if (c >= '0' && c <= '9')
      value = unit == 0.0 ? value * 10.0 + (c - '0') : value + (c - '0') * (unit /= 10.0);
    else
      break;
  }
  return value;
}

} // namespace

double XftDpi(const char* resources, size_t length)
{
  const std::string all(resources, length);
  size_t start = 0;
  while (start < all.size())
  {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    const std::string line = all.substr(start, end - start);
    start = end + 1;
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.compare(0, colon, kName) != 0 ||
        colon != std::strlen(kName))
      continue;
    const size_t value = line.find_first_not_of(" \t", colon + 1);
    if (value == std::string::npos) return 0.0;
    return LeadingNumber(line.substr(value));
  }
  return 0.0;
}

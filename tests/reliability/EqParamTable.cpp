#include "tests/reliability/EqParamTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

const std::vector<EqParamSpec>& EqParams()
{
  static const std::vector<EqParamSpec> kParams = {
      {"HPF", 0, 5, {"Off", "30 Hz", "50 Hz", "80 Hz", "160 Hz", "300 Hz"}},
      {"LoShelf Freq", 0, 3, {"35 Hz", "60 Hz", "110 Hz", "220 Hz"}},
      {"LoShelf Level", -20, 20, {}},
      {"MF 1 Freq", 0, 5, {"150 Hz", "180 Hz", "240 Hz", "400 Hz", "820 Hz", "1200 Hz"}},
      {"MF Level 1", -20, 20, {}},
      {"MF 2 Freq",
       0,
       6,
       {"220 Hz", "315 Hz", "640 Hz", "2500 Hz", "3150 Hz", "6000 Hz", "8000 Hz"}},
      {"MF Level 2", -20, 20, {}},
      {"HiShelf Level", -20, 20, {}},
      {"Gain", -20, 10, {}},
      {"Oversample", 0, 1, {"Off", "On"}},
  };
  return kParams;
}

bool InRange(int index, double plain)
{
  const EqParamSpec& p = EqParams()[index];
  return plain >= p.min && plain <= p.max;
}

float NormalizedOf(int index, double plain)
{
  const EqParamSpec& p = EqParams()[index];
  return static_cast<float>((plain - p.min) / (p.max - p.min));
}

std::string DisplayOf(int index, double plain)
{
  const EqParamSpec& p = EqParams()[index];
  if (p.Enumerated()) return p.texts[static_cast<size_t>(plain)];
  if (plain == 0.0) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", plain);
  return text;
}

bool DisplayIsSane(int index, const std::string& text)
{
  const EqParamSpec& p = EqParams()[index];
  if (p.Enumerated())
  {
    for (const std::string& t : p.texts)
      if (text == t) return true;
    return false;
  }
  if (text == "0") return true;
  const size_t point = text.find('.');
  if (point == std::string::npos || point + 2 != text.size()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return *end == '\0' && v >= p.min - 0.05 && v <= p.max + 0.05;
}

double RandomPlain(int index, std::mt19937& rng)
{
  const EqParamSpec& p = EqParams()[index];
  if (p.Enumerated())
    return std::uniform_int_distribution<int>(0, static_cast<int>(p.texts.size()) - 1)(rng);
  return std::uniform_real_distribution<double>(p.min, p.max)(rng);
}

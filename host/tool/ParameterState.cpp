#include "host/tool/ParameterState.h"

#include "host/HostedPlugin.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace
{

const std::string kMark = "orvel-host parameters";

} // namespace

std::string ParameterState::Write(HostedPlugin& plugin)
{
  std::string text = kMark + "\n";
  for (int i = 0; i < plugin.ParameterCount(); ++i)
  {
    // Nine significant digits bring a float back exactly.
    char value[32];
    std::snprintf(value, sizeof(value), "%.9g", plugin.NormalizedValue(i));
    text += std::to_string(i) + " " + value + " " + plugin.ParameterName(i) + "\n";
  }
  return text;
}

bool ParameterState::Marks(const std::vector<std::uint8_t>& bytes)
{
  std::string head(bytes.begin(), bytes.begin() + std::min(bytes.size(), kMark.size() + 1));
  return head == kMark + "\n";
}

bool ParameterState::Apply(HostedPlugin& plugin, const std::vector<std::uint8_t>& bytes,
                           std::string& error)
{
  std::istringstream text(std::string(bytes.begin(), bytes.end()));
  std::string line;
  std::getline(text, line);
  std::vector<float> values(std::size_t(plugin.ParameterCount()));
  std::vector<bool> given(values.size());
  for (int number = 2; std::getline(text, line); ++number)
  {
    if (line.empty()) continue;
    std::istringstream fields(line);
    int index = -1;
    double value = -1;
    std::string name;
    fields >> index >> value >> std::ws;
    std::getline(fields, name);
    if (!fields || index < 0 || index >= plugin.ParameterCount() || !(value >= 0 && value <= 1) ||
        name != plugin.ParameterName(index))
    {
      error = "line " + std::to_string(number) + " sets no parameter of this plug-in: " + line;
      return false;
    }
    values[std::size_t(index)] = float(value);
    given[std::size_t(index)] = true;
  }
  auto missing = std::find(given.begin(), given.end(), false);
  if (missing != given.end())
  {
    error = "holds no value for the parameter '" +
            plugin.ParameterName(int(missing - given.begin())) + "'";
    return false;
  }
  for (std::size_t i = 0; i < values.size(); ++i) plugin.SetNormalizedValue(int(i), values[i]);
  return true;
}

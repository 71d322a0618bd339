#include "host/tool/Listing.h"

#include "host/ParameterSearch.h"
#include "host/HostedPlugin.h"
#include "host/tool/ParameterNames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iomanip>

void Listing::Field(std::ostream& out, const std::string& name, const std::string& value)
{
  out << std::left << std::setw(16) << name << value << '\n';
}

void Listing::Table(std::ostream& out, const std::vector<std::vector<std::string>>& rows)
{
  std::vector<std::size_t> widths;
  for (const auto& row : rows)
  {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const auto& row : rows)
  {
    std::string line = " ";
    for (std::size_t c = 0; c < row.size(); ++c)
      line += " " + row[c] + std::string(widths[c] - row[c].size(), ' ');
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

std::string Listing::Fixed(double value, int decimals)
{
  char text[64];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

std::string Listing::Normalised(float value)
{
  char text[32];
  for (int digits = 1; digits <= 9; ++digits)
  {
    std::snprintf(text, sizeof(text), "%.*g", digits, double(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

void Listing::Parameters(std::ostream& out, HostedPlugin& plugin, Takes takes)
{
  out << "parameters (" << plugin.ParameterCount() << ")\n";
  std::vector<std::vector<std::string>> rows = {{"#", "name", "display", "label", "normalised"}};
  ParameterSearch search(plugin);
  ParameterNames names(plugin);
  bool aliased = false;
  for (int i = 0; i < plugin.ParameterCount(); ++i)
  {
    rows.push_back({std::to_string(i), plugin.ParameterName(i), plugin.ParameterDisplay(i),
                    plugin.ParameterLabel(i), Normalised(float(plugin.NormalizedValue(i)))});
    if (takes == Takes::Hidden) continue;
    rows.back().push_back(search.Accepted(i));
    std::string aliases;
    for (const std::string& alias : names.Aliases(i))
      aliases += (aliases.empty() ? "\"" : ", \"") + alias + "\"";
    aliased |= !aliases.empty();
    rows.back().push_back(aliases);
  }
  if (takes == Takes::Shown) rows[0].push_back("--set takes");
  if (aliased) rows[0].push_back("also named");
  Table(out, rows);
}

void Listing::Presets(std::ostream& out, HostedPlugin& plugin)
{
  int current = plugin.CurrentProgram();
  out << "presets (" << plugin.ProgramCount() << ", current " << current << ")\n";
  std::vector<std::vector<std::string>> rows = {{"#", "name"}};
  for (int i = 0; i < plugin.ProgramCount(); ++i)
  {
    std::string name = plugin.ProgramNameAt(i);
    rows.push_back({std::to_string(i) + (i == current ? "*" : ""), name});
  }
  Table(out, rows);
}

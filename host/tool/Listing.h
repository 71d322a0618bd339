// What the commands print for people: named fields and tables in aligned
// columns, numbers as they read best, and a plug-in's parameters and
// presets.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class HostedPlugin;

class Listing
{
public:
  enum class Takes
  {
    Hidden,
    Shown // what --set takes for each parameter, found by sweeping it
  };

  // The name in a column of its own, then the value.
  static void Field(std::ostream& out, const std::string& name, const std::string& value);
  // Rows of columns, each as wide as its widest entry.
  static void Table(std::ostream& out, const std::vector<std::vector<std::string>>& rows);
  static std::string Fixed(double value, int decimals);
  // The fewest digits that give the float back: 0.8, not 0.800000011920929.
  static std::string Normalised(float value);

  static void Parameters(std::ostream& out, HostedPlugin& plugin, Takes takes = Takes::Hidden);
  static void Presets(std::ostream& out, HostedPlugin& plugin);
};

#include "host/tool/ParameterNames.h"

#include "host/HostedPlugin.h"
#include "host/ParameterSearch.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace
{

struct PanelName
{
  const char* panel;
  const char* parameter;
};

// The labels printed on Orvel EQ's panel, by the parameter each one marks.
const PanelName kOrvelEqPanel[] = {
    {"High Pass", "HPF"},
    {"Low Shelf Freq", "LoShelf Freq"},
    {"Low Shelf Level", "LoShelf Level"},
    {"Mid 1 Freq", "MF 1 Freq"},
    {"Mid 1 Level", "MF Level 1"},
    {"Mid 2 Freq", "MF 2 Freq"},
    {"Mid 2 Level", "MF Level 2"},
    {"High Shelf Level", "HiShelf Level"},
    {"Output", "Gain"},
    {"2x Oversample", "Oversample"},
};

bool IsOrvelEq(HostedPlugin& plugin)
{
  return plugin.Name() == "Orvel EQ" && plugin.Vendor() == "Tarvossa Audio";
}

// The words of a name in lower case and in order, so that two names of the
// same words compare equal; the panel's multiplication sign is an x.
std::vector<std::string> SortedWords(std::string name)
{
  const std::string times = "\u00d7";
  for (std::size_t at; (at = name.find(times)) != std::string::npos;)
    name.replace(at, times.size(), "x");
  std::istringstream text(name);
  std::vector<std::string> words;
  for (std::string word; text >> word;)
  {
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    words.push_back(word);
  }
  std::sort(words.begin(), words.end());
  return words;
}

} // namespace

int ParameterNames::Find(const std::string& name)
{
  int index = ParameterSearch(plugin).FindParameter(name);
  if (index < 0) index = FindByWords(name);
  if (index >= 0 || !IsOrvelEq(plugin)) return index;
  for (const PanelName& alias : kOrvelEqPanel)
  {
    if (SortedWords(alias.panel) == SortedWords(name))
      return ParameterSearch(plugin).FindParameter(alias.parameter);
  }
  return -1;
}

int ParameterNames::FindByWords(const std::string& name)
{
  std::vector<std::string> wanted = SortedWords(name);
  int found = -1;
  for (int i = 0; i < plugin.ParameterCount(); ++i)
  {
    if (SortedWords(plugin.ParameterName(i)) != wanted) continue;
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

std::vector<std::string> ParameterNames::Aliases(int index)
{
  std::vector<std::string> aliases;
  if (!IsOrvelEq(plugin)) return aliases;
  for (const PanelName& alias : kOrvelEqPanel)
  {
    if (plugin.ParameterName(index) == alias.parameter) aliases.push_back(alias.panel);
  }
  return aliases;
}

// The names a user may give a parameter. First the plug-in's own, matched
// as ParameterSearch does (exactly, else ignoring case and surrounding
// blanks); then the same words in any order ("MF 1 Level" for
// "MF Level 1"), for any plug-in; then, for a plug-in we know by its name
// and vendor, the words on its panel ("Output" for Gain). A plug-in's
// format carries no panel words, so they are kept here, for ours alone.
#pragma once

#include <string>
#include <vector>

class HostedPlugin;

class ParameterNames
{
public:
  explicit ParameterNames(HostedPlugin& named) : plugin(named) {}

  // The parameter's index; -1 when no name or alias fits, or words in
  // another order fit more than one parameter.
  int Find(const std::string& name);
  // The panel words that name the parameter, if any.
  std::vector<std::string> Aliases(int index);

private:
  int FindByWords(const std::string& name);

  HostedPlugin& plugin;
};

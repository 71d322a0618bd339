// A state file handed to a plug-in, its form chosen by its name: a program
// (.fxp) or bank (.fxb) file for VST 2.4, else the raw state (the plug-in's
// chunk, or the parameter values as text).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class HostedPlugin;

class StateLoading
{
public:
  // An exit status: a file of another plug-in is the user's error and
  // changes nothing. loaded says what was loaded ("the bank from F").
  static int Load(HostedPlugin& plugin, const std::string& path,
                  const std::vector<std::uint8_t>& bytes, std::ostream& err, std::string& loaded);
  // The same, reading the file first.
  static int Load(HostedPlugin& plugin, const std::string& path, std::ostream& err,
                  std::string& loaded);
};

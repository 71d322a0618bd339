// The state of a plug-in that gives no state chunk, as a host keeps it:
// every parameter's normalised value. Stored as text, one parameter a line
// ("index value name"), after a first line that marks the form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HostedPlugin;

class ParameterState
{
public:
  static std::string Write(HostedPlugin& plugin);
  static bool Marks(const std::vector<std::uint8_t>& bytes);
  // False, with error set and nothing applied, when a line names no
  // parameter of the plug-in at its index or holds no value from 0 to 1, or
  // a parameter has no line: the state of another plug-in.
  static bool Apply(HostedPlugin& plugin, const std::vector<std::uint8_t>& bytes,
                    std::string& error);
};

// The arguments of orvel-host, checked before anything is loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class Command
{
  Help,
  Info,
  Render,
  SaveState,
  LoadState
};

struct ParameterSetting
{
  std::string name;
  std::string value;
};

struct Options
{
  Command command = Command::Help;
  std::string module;
  std::vector<std::string> files; // render: input, output; the state commands: the state file
  std::vector<ParameterSetting> settings;
  int blockSize = 512;
  std::optional<double> sampleRate;
  bool doublePrecision = false;
};

class CommandLine
{
public:
  // False, with Error() set, when the arguments do not form a command.
  bool Parse(const std::vector<std::string>& arguments);
  const Options& Parsed() const { return options; }
  const std::string& Error() const { return error; }

  static const char* Usage();

private:
  bool ParseOption(const std::vector<std::string>& arguments, std::size_t& i);
  bool Fail(const std::string& message);

  Options options;
  std::string error;
};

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
  LoadState,
  Response,
  Distortion,
  Version
};

struct ParameterSetting
{
  std::string name;
  std::string value;
};

// A curve of the response command: a label and the settings it adds to
// those given before the first --curve.
struct CurveOptions
{
  std::string label;
  std::vector<ParameterSetting> settings;
};

// What a plug-in starts from before the settings: a state file and a program.
struct StartingPoint
{
  std::string stateFile;
  std::optional<int> program;
};

struct Options
{
  Command command = Command::Help;
  // --help after a command, or help COMMAND: print its usage instead.
  bool help = false;
  std::string module;
  // render: input, output (with --out-dir the inputs); the state commands:
  // the state file; response: the output
  std::vector<std::string> files;
  std::string outDir;
  StartingPoint start;
  std::optional<std::string> programName;
  bool floatOutput = false;
  bool quiet = false;
  bool verbose = false;
  std::vector<ParameterSetting> settings;
  std::vector<CurveOptions> curves;
  int blockSize = 512;
  std::optional<double> sampleRate;
  bool doublePrecision = false;
  bool phase = false;
  bool sineSweep = false;
  std::optional<double> levelDbfs;
  double frequency = 1000;
};

class CommandLine
{
public:
  // False, with Error() set, when the arguments do not form a command.
  bool Parse(const std::vector<std::string>& arguments);
  const Options& Parsed() const { return options; }
  const std::string& Error() const { return error; }

  // The usage of one command, or of them all for Command::Help.
  static std::string Usage(Command command = Command::Help);
  // The error in one line, with where to read more.
  std::string ErrorLine() const;

private:
  bool ParseOption(const std::vector<std::string>& arguments, std::size_t& i);
  bool ParseValue(const std::string& option, const std::string& value);
  bool Fail(const std::string& message);
  bool CheckPositional(const std::vector<std::string>& positional);

  Options options;
  std::string error;
};

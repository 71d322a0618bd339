#include "host/tool/CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace
{

struct CommandForm
{
  const char* name;
  Command command;
  std::size_t files; // positional arguments after the module
  bool takesSettings;
  bool takesRenderOptions;
};

const CommandForm kForms[] = {
    {"info", Command::Info, 0, false, false},
    {"render", Command::Render, 2, true, true},
    {"save-state", Command::SaveState, 1, true, false},
    {"load-state", Command::LoadState, 1, false, false},
};

const CommandForm* FormOf(Command command)
{
  for (const CommandForm& form : kForms)
  {
    if (form.command == command) return &form;
  }
  return nullptr;
}

std::optional<long> WholeNumber(const std::string& text)
{
  char* end = nullptr;
  long number = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0) return std::nullopt;
  return number;
}

std::optional<double> RealNumber(const std::string& text)
{
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != 0 || !std::isfinite(number)) return std::nullopt;
  return number;
}

constexpr long kMaxBlockSize = 1 << 20;

} // namespace

const char* CommandLine::Usage()
{
  return "usage: orvel-host info MODULE\n"
         "       orvel-host render MODULE IN OUT [--set NAME=VALUE ...] [--block N] [--rate R] "
         "[--double]\n"
         "       orvel-host save-state MODULE FILE [--set NAME=VALUE ...]\n"
         "       orvel-host load-state MODULE FILE\n"
         "       orvel-host help\n"
         "\n"
         "A small VST 2.4 host. MODULE is the path of a VST 2.4 library.\n"
         "\n"
         "  info        print the effect record, names, parameters and presets\n"
         "  render      run the audio file IN through the plug-in into OUT, in the\n"
         "              format of IN with one channel per plug-in output\n"
         "  save-state  write the plug-in's state to FILE, in the form its name chooses:\n"
         "              NAME.fxp  a VST program file, NAME.fxb a VST bank file (every\n"
         "                        program), as hosts exchange them: the plug-in's chunk\n"
         "                        (FPCh, FBCh) when it says it keeps one, else its\n"
         "                        parameter values (FxCk, FxBk); with its unique ID\n"
         "              any other the raw state chunk, or for a plug-in that gives\n"
         "                        none, its parameter values as text\n"
         "  load-state  hand FILE (chosen by name as above) back to the plug-in and\n"
         "              print the parameters and presets. A file of another plug-in\n"
         "              (unique ID, parameter or program count, parameter names) is\n"
         "              refused with exit status 2 and changes nothing\n"
         "\n"
         "  --set NAME=VALUE  set the parameter NAME (as the plug-in names it; case is\n"
         "                    ignored); may be repeated. A parameter that shows at most\n"
         "                    24 different texts is stepped: VALUE is one of those texts,\n"
         "                    with or without its unit, or #N for the N-th of them. Any\n"
         "                    other parameter is continuous: VALUE is a number in its\n"
         "                    unit, within the range it shows. Anything else is refused\n"
         "                    with exit status 2 and a list of what the parameter takes;\n"
         "                    `info` shows every parameter's name, text and unit.\n"
         "                    Examples on orvel-eq.so: --set \"HPF=80 Hz\", --set HPF=80,\n"
         "                    --set HPF=#4 (all the fourth step, 80 Hz), --set Oversample=On,\n"
         "                    --set Gain=-3.5 or --set \"Gain=-3.5 dB\"; --set Gain=30 is\n"
         "                    refused (Gain goes from -20 to 10 dB).\n"
         "  --block N         block size in frames (default 512)\n"
         "  --rate R          sample rate told to the plug-in (default: that of IN)\n"
         "  --double          use the 64-bit processing path (default: 32-bit)\n"
         "\n"
         "Exit status: 0 success, 1 failure, 2 usage error (also a setting that names\n"
         "no parameter or no value of it).\n";
}

bool CommandLine::Fail(const std::string& message)
{
  error = message;
  return false;
}

bool CommandLine::Parse(const std::vector<std::string>& arguments)
{
  options = Options();
  if (arguments.empty()) return Fail("no command given");
  const std::string& name = arguments[0];
  if (name == "help" || name == "--help" || name == "-h")
  {
    options.command = Command::Help;
    return arguments.size() == 1 || Fail("help takes no arguments");
  }
  const CommandForm* form = nullptr;
  for (const CommandForm& f : kForms)
  {
    if (name == f.name) form = &f;
  }
  if (!form) return Fail("unknown command '" + name + "'");
  options.command = form->command;

  std::vector<std::string> positional;
  for (std::size_t i = 1; i < arguments.size(); ++i)
  {
    if (arguments[i].compare(0, 2, "--") == 0)
    {
      if (!ParseOption(arguments, i)) return false;
    }
    else
    {
      positional.push_back(arguments[i]);
    }
  }
  if (positional.size() != form->files + 1)
    return Fail(name + " takes " + std::to_string(form->files + 1) + " argument(s), got " +
                std::to_string(positional.size()));
  options.module = positional[0];
  options.files.assign(positional.begin() + 1, positional.end());
  return true;
}

bool CommandLine::ParseOption(const std::vector<std::string>& arguments, std::size_t& i)
{
  const CommandForm* form = FormOf(options.command);
  const std::string& option = arguments[i];
  bool known =
      option == "--set" || option == "--block" || option == "--rate" || option == "--double";
  if (!known) return Fail("unknown option " + option);
  bool allowed = option == "--set" ? form->takesSettings : form->takesRenderOptions;
  if (!allowed) return Fail(option + " does not apply to " + form->name);
  if (option == "--double")
  {
    options.doublePrecision = true;
    return true;
  }
  if (i + 1 >= arguments.size()) return Fail(option + " needs a value");
  const std::string& value = arguments[++i];
  if (option == "--set")
  {
    std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0)
      return Fail("--set needs NAME=VALUE, got '" + value + "'");
    options.settings.push_back(ParameterSetting{value.substr(0, equals), value.substr(equals + 1)});
  }
  else if (option == "--block")
  {
    std::optional<long> frames = WholeNumber(value);
    if (!frames || *frames < 1 || *frames > kMaxBlockSize)
      return Fail("--block needs a whole number from 1 to " + std::to_string(kMaxBlockSize) +
                  ", got '" + value + "'");
    options.blockSize = int(*frames);
  }
  else
  {
    std::optional<double> rate = RealNumber(value);
    if (!rate || *rate <= 0) return Fail("--rate needs a positive number, got '" + value + "'");
    options.sampleRate = rate;
  }
  return true;
}

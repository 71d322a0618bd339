#include "host/tool/CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace
{

struct CommandForm
{
  const char* name;
  Command command;
  std::size_t files;    // positional arguments after the module
  const char* options;  // the options it takes, each between blanks
  const char* synopsis; // what follows "orvel-host" in the usage
  const char* help;     // its paragraph in the usage
};

const CommandForm kForms[] = {
    {"info", Command::Info, 0, " ", "info MODULE",
     R"(  info        print the effect record, names, parameters (what each shows, the
              normalised value the host sends, what --set takes) and presets
)"},
    {"render", Command::Render, 2,
     " --set --block --rate --double --float --state --program --out-dir ",
     R"(render MODULE IN OUT [--set NAME=VALUE]... [--state FILE] [--program N]
                  [--block N] [--rate R] [--double] [--float]
       orvel-host render MODULE IN... --out-dir DIR [options as above])",
     R"(  render      run the audio file IN through the plug-in into OUT, one channel
              per plug-in output. IN is read in any form libsndfile reads (WAV,
              AIFF, FLAC, Ogg Vorbis and more); OUT's ending chooses what is
              written: .wav, .flac, .aif or .aiff, .ogg (any other is refused).
              The samples keep IN's form where OUT's takes it (16-bit stays
              16-bit), else 24-bit for FLAC, 32-bit float for WAV and AIFF.
              Samples beyond full scale in an integer form are clipped, and
              said so with their count and peak. A change of channel count,
              and a --rate other than IN's, are said as well. - as IN reads
              standard input, - as OUT writes a WAV to standard output. A WAV
              whose data ends before its header says is rendered as far as it
              goes, with a warning. With --out-dir each IN is rendered with the
              same settings into DIR under its own name; every output is
              checked before the first is written, and a failure stops there
)"},
    {"save-state", Command::SaveState, 1, " --set --name ",
     "save-state MODULE FILE [--set NAME=VALUE]... [--name NAME]",
     R"(  save-state  write the plug-in's state to FILE, in the form its name chooses:
                NAME.fxp  a VST program file (the current program)
                NAME.fxb  a VST bank file (every program)
              (VST 2.4 only) as hosts exchange them, with the plug-in's unique ID: its chunk
              (FPCh, FBCh) when it says it keeps its state in one, else its
              parameter values (FxCk, FxBk). Any other name: the raw state
              chunk, or for a plug-in that gives none, its parameter values as
              text. --name names the program saved (VST 2.4)
)"},
    {"load-state", Command::LoadState, 1, " ", "load-state MODULE FILE",
     R"(  load-state  hand FILE (its form chosen by name as above) back to the plug-in
              and print the parameters and presets. A file of another plug-in
              (another unique ID, parameter or program count, or parameter
              names) is refused with exit status 2 and changes nothing
)"},
    {"response", Command::Response, 1, " --set --curve --phase --sweep --level --rate --block ",
     R"(response MODULE OUT [--set NAME=VALUE]... [--curve LABEL [--set ...]...]...
                  [--phase] [--sweep] [--level DBFS] [--rate R] [--block N])",
     R"(  response    measure the plug-in's frequency response on its first output,
              from 20 Hz to 20 kHz, and write it to OUT by its name: .png or
              .svg a plot (log frequency axis, dB grid, one curve per setting
              with a legend), .csv a table (frequency_hz, then dB, and with
              --phase degrees, per curve). At a rate of 40000 or less the
              measurement stops at the last point below half the rate: the
              table ends there, and so do the curves on the plot's axis
)"},
    {"distortion", Command::Distortion, 0, " --set --freq --level --rate --block ",
     R"(distortion MODULE [--freq HZ] [--level DBFS] [--set NAME=VALUE]...
                  [--rate R] [--block N])",
     R"(  distortion  play a sine through the plug-in and print the level of its
              fundamental, its THD and its harmonics 2 to 9 on the first output.
              A harmonic above half the sample rate is measured where it folds
              back into the band: that is aliasing, listed with the frequency it
              lands on and summed apart from the THD
)"},
};

struct OptionForm
{
  const char* name;
  const char* help;
};

const OptionForm kOptionForms[] = {
    {"--set", R"(  --set NAME=VALUE  set the parameter NAME (as the plug-in names it; case,
                    blanks and the order of its words are ignored, so
                    "MF 1 Level" is "MF Level 1"; for orvel-eq also the words of
                    its panel, "Output" for Gain, "High Pass" for HPF: `info`
                    lists them); may be repeated. A parameter that shows at most
                    24 different texts is stepped: VALUE is one of those texts,
                    with or without its unit, or #N for the N-th of them. Any
                    other parameter is continuous: VALUE is a number in its unit,
                    within the range it shows. Anything else is refused with exit
                    status 2 and a list of what the parameter takes; `info` shows
                    every parameter's name, text and unit. Examples on
                    orvel-eq.so: --set "HPF=80 Hz", --set HPF=80 and --set HPF=#4
                    are all the fourth step, 80 Hz; --set Oversample=On;
                    --set Gain=-3.5 or --set "Gain=-3.5 dB"; --set Gain=30 is
                    refused (Gain goes from -20 to 10 dB)
)"},
    {"--curve", R"(  --curve LABEL     response: start another curve named LABEL; the --set options
                    after it apply to it alone, on top of those before the first
                    --curve. Without --curve: one curve of the settings given
)"},
    {"--phase", R"(  --phase           response: the phase as well (a second plot, more columns)
)"},
    {"--sweep", R"(  --sweep           response: measure with steady sines one frequency at a time
                    (for plug-ins that are not linear) instead of an impulse
)"},
    {"--level", R"(  --level DBFS      from -120 to 0. response: the impulse's or sines' peak
                    (default -20); distortion: the sine's peak (default -6)
)"},
    {"--freq", R"(  --freq HZ         distortion: the sine's frequency, from 10 to 20000 Hz and
                    below half the sample rate (default 1000)
)"},
    {"--block", R"(  --block N         block size in frames, from 1 to 65536 (default 512)
)"},
    {"--rate", R"(  --rate R          sample rate told to the plug-in, from 1000 to 768000 Hz
                    (render: default that of IN; response, distortion: default
                    44100)
)"},
    {"--double", R"(  --double          render: use the 64-bit processing path (default 32-bit)
)"},
    {"--float", R"(  --float           render: write 32-bit float samples, whatever IN holds (WAV
                    and AIFF; FLAC and Ogg take none and are refused)
)"},
    {"--state", R"(  --state FILE      render: load a state first, as load-state reads it (raw,
                    .fxp or .fxb); --program and --set apply on top
)"},
    {"--program", R"(  --program N       render: select the plug-in's program N (0 is the first, as
                    info lists them) before the settings
)"},
    {"--out-dir", R"(  --out-dir DIR     render: several inputs, each into DIR under its own name
)"},
    {"--name", R"(  --name NAME       save-state: the program's name in the file (VST 2.4, at most
                    24 characters)
)"},
    {"--quiet", R"(  --quiet           say nothing but warnings and errors, even on a terminal
)"},
    {"--verbose", R"(  --verbose         say each setting made and what was done also when standard
                    error is not a terminal (by default only a terminal is told,
                    and shown the progress of a render)
)"},
};

// The numbers an option takes. Beyond them a run would be meaningless or
// would not fit in memory, so they are refused before any work.
struct NumberRange
{
  const char* option;
  double lowest, highest;
  bool whole;
  const char* unit;
};

const NumberRange kRanges[] = {
    {"--block", 1, 65536, true, ""},
    {"--rate", 1000, 768000, false, " Hz"},
    {"--level", -120, 0, false, " dBFS"},
    {"--freq", 10, 20000, false, " Hz"},
};

const char* const kIntroduction = R"(
A small VST 2.4, VST3, CLAP and LV2 host. MODULE is the path of a VST 2.4
library (.so), a VST3 bundle (a folder NAME.vst3), a CLAP module (NAME.clap),
or an LV2 bundle (a folder NAME.lv2) or plug-in URI (looked up on LV2_PATH);
a name without a slash is the file of that name in the current folder when
there is one. - stands for standard input or output where a command reads or
writes audio (render's IN and OUT).
An output is written whole or not at all: into a new file beside it that
replaces it when complete. An output that is the same file as an input or the
module is refused with exit status 2.

)";

const char* const kExamples = R"(
Examples:
  orvel-host info orvel-eq.so
  orvel-host render orvel-eq.so mix.wav out.wav --set "HPF=80 Hz" --set Gain=-3
  orvel-host render orvel-eq.so *.wav --out-dir eq --state warm.fxp --float
  sox in.flac -t wav - | orvel-host render orvel-eq.so - - --set Output=-3 | aplay
  orvel-host save-state orvel-eq.so bright.fxp --set "HiShelf Level=4"
  orvel-host response orvel-eq.so low.png --curve flat \
      --curve "low shelf +12" --set "LoShelf Level=12" --set "LoShelf Freq=110 Hz"
  orvel-host distortion orvel-eq.so --freq 100 --level -1 --set "LoShelf Level=20"
  orvel-host render --help
)";

const char* const kExitStatus = R"(
Exit status: 0 success, 1 failure, 2 usage error (also a setting that names no
parameter or no value of it, a state file of another plug-in, and an output
that would overwrite an input).
)";

// Beyond any program count a plug-in gives; the plug-in's own is checked
// once it is loaded.
constexpr double kMaxProgram = 1 << 30;

// Options without a value.
const char* const kFlags = " --double --phase --sweep --float --quiet --verbose ";
const char* const kAllOptions = " --set --curve --block --rate --double --phase --sweep --level "
                                "--freq --float --state --program --out-dir --name --quiet "
                                "--verbose ";
// Options every command takes.
const char* const kCommonOptions = " --quiet --verbose ";

bool Listed(const char* list, const std::string& option)
{
  return std::string(list).find(" " + option + " ") != std::string::npos;
}

const CommandForm* FormNamed(const std::string& name)
{
  for (const CommandForm& form : kForms)
  {
    if (name == form.name) return &form;
  }
  return nullptr;
}

const CommandForm* FormOf(Command command)
{
  for (const CommandForm& form : kForms)
  {
    if (form.command == command) return &form;
  }
  return nullptr;
}

const NumberRange* RangeOf(const std::string& option)
{
  for (const NumberRange& range : kRanges)
  {
    if (option == range.option) return &range;
  }
  return nullptr;
}

bool IsHelp(const std::string& argument)
{
  return argument == "--help" || argument == "-h";
}

// Whether --help stands among the options, not as the value of one.
bool AsksForHelp(const std::vector<std::string>& arguments)
{
  for (std::size_t i = 1; i < arguments.size(); ++i)
  {
    if (IsHelp(arguments[i])) return true;
    if (Listed(kAllOptions, arguments[i]) && !Listed(kFlags, arguments[i])) ++i;
  }
  return false;
}

std::optional<double> WholeNumber(const std::string& text)
{
  char* end = nullptr;
  long number = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0) return std::nullopt;
  return double(number);
}

std::optional<double> RealNumber(const std::string& text)
{
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != 0 || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::string Number(double value)
{
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Synopses()
{
  std::string text;
  for (const CommandForm& form : kForms)
    text +=
        std::string(text.empty() ? "usage: " : "       ") + "orvel-host " + form.synopsis + "\n";
  return text + "       orvel-host help [COMMAND]\n       orvel-host COMMAND --help\n" +
         "       orvel-host --version\n";
}

std::string AllUsage()
{
  std::string text = Synopses() + kIntroduction;
  for (const CommandForm& form : kForms) text += form.help;
  text += '\n';
  for (const OptionForm& option : kOptionForms) text += option.help;
  return text + kExamples + kExitStatus;
}

std::string CommandUsage(const CommandForm& form)
{
  std::string text =
      std::string("usage: orvel-host ") + form.synopsis + "\n" + kIntroduction + form.help;
  std::string options;
  for (const OptionForm& option : kOptionForms)
  {
    if (Listed(form.options, option.name) || Listed(kCommonOptions, option.name))
      options += option.help;
  }
  if (!options.empty()) text += "\n" + options;
  return text + kExitStatus;
}

} // namespace

std::string CommandLine::Usage(Command command)
{
  const CommandForm* form = FormOf(command);
  return form ? CommandUsage(*form) : AllUsage();
}

bool CommandLine::Fail(const std::string& message)
{
  error = message;
  return false;
}

std::string CommandLine::ErrorLine() const
{
  const CommandForm* form = FormOf(options.command);
  return error + " (see orvel-host help" + (form ? std::string(" ") + form->name : "") + ")";
}

bool CommandLine::Parse(const std::vector<std::string>& arguments)
{
  options = Options();
  if (arguments.empty()) return Fail("no command given");
  const std::string& name = arguments[0];
  if (name == "--version")
  {
    options.command = Command::Version;
    return arguments.size() == 1 || Fail("--version takes no arguments");
  }
  if (name == "help" || IsHelp(name))
  {
    options.command = Command::Help;
    if (arguments.size() == 1) return true;
    if (arguments.size() > 2) return Fail("help takes one command at most");
    const CommandForm* asked = FormNamed(arguments[1]);
    if (!asked) return Fail("no command is named '" + arguments[1] + "'");
    options.command = asked->command;
    options.help = true;
    return true;
  }
  const CommandForm* form = FormNamed(name);
  if (!form) return Fail("unknown command '" + name + "'");
  options.command = form->command;
  if (AsksForHelp(arguments))
  {
    options.help = true;
    return true;
  }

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
  if (!CheckPositional(positional)) return false;
  options.module = positional[0];
  options.files.assign(positional.begin() + 1, positional.end());
  return true;
}

bool CommandLine::CheckPositional(const std::vector<std::string>& positional)
{
  const CommandForm& form = *FormOf(options.command);
  if (!options.outDir.empty())
  {
    if (positional.size() < 2) return Fail("render --out-dir takes the module and its inputs");
    for (std::size_t i = 1; i < positional.size(); ++i)
    {
      if (positional[i] == "-") return Fail("render --out-dir takes files, not -");
    }
    return true;
  }
  if (positional.size() != form.files + 1)
    return Fail(std::string(form.name) + " takes " + std::to_string(form.files + 1) +
                " argument(s), got " + std::to_string(positional.size()));
  return true;
}

bool CommandLine::ParseOption(const std::vector<std::string>& arguments, std::size_t& i)
{
  const CommandForm* form = FormOf(options.command);
  const std::string& option = arguments[i];
  if (!Listed(kAllOptions, option)) return Fail("unknown option " + option);
  if (!Listed(form->options, option) && !Listed(kCommonOptions, option))
    return Fail(option + " does not apply to " + form->name);
  if (Listed(kFlags, option))
  {
    options.doublePrecision |= option == "--double";
    options.phase |= option == "--phase";
    options.sineSweep |= option == "--sweep";
    options.floatOutput |= option == "--float";
    options.quiet |= option == "--quiet";
    options.verbose |= option == "--verbose";
    return true;
  }
  if (i + 1 >= arguments.size()) return Fail(option + " needs a value");
  return ParseValue(option, arguments[++i]);
}

bool CommandLine::ParseValue(const std::string& option, const std::string& value)
{
  if (option == "--set")
  {
    std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0)
      return Fail("--set needs NAME=VALUE, got '" + value + "'");
    // After a --curve, a setting belongs to that curve alone.
    auto& settings = options.curves.empty() ? options.settings : options.curves.back().settings;
    settings.push_back(ParameterSetting{value.substr(0, equals), value.substr(equals + 1)});
    return true;
  }
  if (option == "--curve")
  {
    options.curves.push_back(CurveOptions{value, {}});
    return true;
  }
  if (value.empty()) return Fail(option + " needs a value");
  if (option == "--state") options.start.stateFile = value;
  if (option == "--out-dir") options.outDir = value;
  if (option == "--name") options.programName = value;
  if (option == "--program")
  {
    std::optional<double> number = WholeNumber(value);
    if (!number || *number < 0 || *number > kMaxProgram)
      return Fail("--program takes a whole number from 0, not '" + value + "'");
    options.start.program = int(*number);
  }
  const NumberRange* range = RangeOf(option);
  if (!range) return true;
  std::optional<double> number = range->whole ? WholeNumber(value) : RealNumber(value);
  if (!number || *number < range->lowest || *number > range->highest)
    return Fail(option + " takes " + (range->whole ? "a whole number" : "a number") + " from " +
                Number(range->lowest) + " to " + Number(range->highest) + range->unit + ", not '" +
                value + "'");
  if (option == "--block") options.blockSize = int(*number);
  if (option == "--rate") options.sampleRate = number;
  if (option == "--level") options.levelDbfs = number;
  if (option == "--freq") options.frequency = *number;
  return true;
}

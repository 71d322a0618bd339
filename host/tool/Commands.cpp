#include "host/tool/Commands.h"

#include "host/BlockRenderer.h"
#include "host/ParameterSearch.h"
#include "host/tool/ParameterState.h"
#include "host/tool/Measurement.h"
#include "host/tool/PresetFile.h"
#include "host/tool/ResponseCurves.h"
#include "host/tool/SoundFile.h"
#include "host/VstPlugin.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <memory>
#include <sstream>

namespace
{

constexpr double kDefaultSampleRate = 44100.0;
constexpr int kDefaultBlockSize = 512;
// Frames read from the input at a time, rounded up to whole blocks.
constexpr std::size_t kReadFrames = 8192;
// Renders longer than this report their progress.
constexpr double kProgressSeconds = 10.0;

int Fail(std::ostream& err, const std::string& message)
{
  err << "orvel-host: " << message << '\n';
  return kExitFailure;
}

struct NamedNumber
{
  long long number;
  const char* name;
};

const NamedNumber kFlagNames[] = {
    {effFlagsHasEditor, "HasEditor"},
    {effFlagsHasClip, "HasClip"},
    {effFlagsHasVu, "HasVu"},
    {effFlagsCanMono, "CanMono"},
    {effFlagsCanReplacing, "CanReplacing"},
    {effFlagsProgramChunks, "ProgramChunks"},
    {effFlagsIsSynth, "IsSynth"},
    {effFlagsNoSoundInStop, "NoSoundInStop"},
    {effFlagsExtIsAsync, "ExtIsAsync"},
    {effFlagsExtHasBuffer, "ExtHasBuffer"},
    {effFlagsCanDoubleReplacing, "CanDoubleReplacing"},
};

const NamedNumber kCategoryNames[] = {
    {kPlugCategUnknown, "unknown"},
    {kPlugCategEffect, "effect"},
    {kPlugCategSynth, "synth"},
    {kPlugCategAnalysis, "analysis"},
    {kPlugCategMastering, "mastering"},
    {kPlugCategSpacializer, "spatialiser"},
    {kPlugCategRoomFx, "room effect"},
    {kPlugSurroundFx, "surround effect"},
    {kPlugCategRestoration, "restoration"},
    {kPlugCategOfflineProcess, "offline process"},
    {kPlugCategShell, "shell"},
    {kPlugCategGenerator, "generator"},
};

std::string Hex(long long number)
{
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << number;
  return text.str();
}

std::string FlagNames(VstInt32 flags)
{
  std::string names;
  for (const NamedNumber& flag : kFlagNames)
  {
    if (flags & flag.number) names += std::string(names.empty() ? "" : " ") + flag.name;
  }
  return names.empty() ? "none" : names;
}

std::string CategoryName(VstIntPtr category)
{
  for (const NamedNumber& c : kCategoryNames)
  {
    if (c.number == category) return c.name;
  }
  return "not known";
}

// The four characters of an ID when they are all printable.
std::string FourCharacters(VstInt32 id)
{
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    char c = char((std::uint32_t(id) >> shift) & 0xFF);
    if (!std::isprint(static_cast<unsigned char>(c))) return "";
    text += c;
  }
  return "'" + text + "' ";
}

void PrintField(std::ostream& out, const std::string& name, const std::string& value)
{
  out << std::left << std::setw(16) << name << value << '\n';
}

// Rows of columns, each as wide as its widest entry.
void PrintTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows)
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

// The fewest digits that give the float back: 0.8, not 0.800000011920929.
std::string Normalised(float value)
{
  char text[32];
  for (int digits = 1; digits <= 9; ++digits)
  {
    std::snprintf(text, sizeof(text), "%.*g", digits, double(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

enum class Takes
{
  Hidden,
  Shown // what --set takes for each parameter, found by sweeping it
};

void PrintParameters(std::ostream& out, VstPlugin& plugin, Takes takes = Takes::Hidden)
{
  out << "parameters (" << plugin.NumParams() << ")\n";
  std::vector<std::vector<std::string>> rows = {{"#", "name", "display", "label", "normalised"}};
  if (takes == Takes::Shown) rows[0].push_back("--set takes");
  ParameterSearch search(plugin);
  for (int i = 0; i < plugin.NumParams(); ++i)
  {
    rows.push_back({std::to_string(i), plugin.ParameterName(i), plugin.ParameterDisplay(i),
                    plugin.ParameterLabel(i), Normalised(plugin.GetParameter(i))});
    if (takes == Takes::Shown) rows.back().push_back(search.Accepted(i));
  }
  PrintTable(out, rows);
}

void PrintPresets(std::ostream& out, VstPlugin& plugin)
{
  int current = plugin.Program();
  out << "presets (" << plugin.NumPrograms() << ", current " << current << ")\n";
  std::vector<std::vector<std::string>> rows = {{"#", "name"}};
  for (int i = 0; i < plugin.NumPrograms(); ++i)
  {
    std::string name = plugin.ProgramNameIndexed(i);
    if (name.empty() && i == current) name = plugin.ProgramName();
    rows.push_back({std::to_string(i) + (i == current ? "*" : ""), name});
  }
  PrintTable(out, rows);
}

void PrintRecord(std::ostream& out, VstPlugin& plugin)
{
  const AEffect& e = plugin.Effect();
  PrintField(out, "module", plugin.Module().Path());
  PrintField(out, "entry", plugin.Module().EntryName());
  PrintField(out, "magic", FourCharacters(e.magic) + Hex(e.magic));
  PrintField(out, "unique ID", FourCharacters(e.uniqueID) + Hex(e.uniqueID));
  PrintField(out, "version", std::to_string(e.version));
  PrintField(out, "inputs", std::to_string(e.numInputs));
  PrintField(out, "outputs", std::to_string(e.numOutputs));
  PrintField(out, "parameters", std::to_string(e.numParams));
  PrintField(out, "programs", std::to_string(e.numPrograms));
  PrintField(out, "flags", Hex(e.flags) + " (" + FlagNames(e.flags) + ")");
  PrintField(out, "initial delay", std::to_string(e.initialDelay));
  std::ostringstream ratio;
  ratio << e.ioRatio;
  PrintField(out, "io ratio", ratio.str());
}

void PrintNames(std::ostream& out, VstPlugin& plugin)
{
  PrintField(out, "effect name", plugin.EffectName());
  PrintField(out, "vendor", plugin.VendorString());
  PrintField(out, "product", plugin.ProductString());
  PrintField(out, "vendor version", std::to_string(plugin.VendorVersion()));
  PrintField(out, "VST version", std::to_string(plugin.VstVersion()));
  VstIntPtr category = plugin.PlugCategory();
  PrintField(out, "category", std::to_string(category) + " (" + CategoryName(category) + ")");
}

std::string ParameterNames(VstPlugin& plugin)
{
  std::string names;
  for (int i = 0; i < plugin.NumParams(); ++i)
    names += (i ? ", '" : "'") + plugin.ParameterName(i) + "'";
  return names;
}

int Refuse(std::ostream& err, const std::string& message)
{
  err << "orvel-host: " << message << '\n';
  return kExitUsage;
}

// An exit status: a setting that names no parameter or no value of it is
// the user's error, and nothing is set from it.
int ApplySettings(VstPlugin& plugin, const std::vector<ParameterSetting>& settings,
                  std::ostream& err)
{
  ParameterSearch search(plugin);
  for (const ParameterSetting& setting : settings)
  {
    int index = search.FindParameter(setting.name);
    if (index < 0)
      return Refuse(err, "no parameter is named '" + setting.name + "'; the parameters are " +
                             ParameterNames(plugin));
    std::optional<float> value = search.FindValue(index, setting.value);
    if (!value)
      return Refuse(err, "parameter '" + plugin.ParameterName(index) + "' takes " +
                             search.Accepted(index) + ", not '" + setting.value + "'");
    plugin.SetParameter(index, *value);
    std::string label = plugin.ParameterLabel(index);
    err << "orvel-host: " << plugin.ParameterName(index) << " = " << plugin.ParameterDisplay(index)
        << (label.empty() ? "" : " " + label) << " (normalised " << Normalised(*value) << ")\n";
  }
  return kExitSuccess;
}

// The plug-in opened, at the sample rate and block size, with the settings;
// none, with status set, when it cannot be loaded or a setting is refused.
std::unique_ptr<VstPlugin> StartPlugin(const std::string& module,
                                       const std::vector<ParameterSetting>& settings,
                                       double sampleRate, int blockSize, std::ostream& err,
                                       int& status)
{
  std::string error;
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Load(module, error);
  status = kExitFailure;
  if (!plugin)
  {
    Fail(err, error);
    return nullptr;
  }
  plugin->Prepare(sampleRate, blockSize);
  status = ApplySettings(*plugin, settings, err);
  if (status != kExitSuccess) return nullptr;
  return plugin;
}

std::unique_ptr<VstPlugin> StartPlugin(const Options& options, double sampleRate, int blockSize,
                                       std::ostream& err, int& status)
{
  return StartPlugin(options.module, options.settings, sampleRate, blockSize, err, status);
}

int RunInfo(const Options& options, std::ostream& out, std::ostream& err)
{
  int status = kExitSuccess;
  std::unique_ptr<VstPlugin> plugin =
      StartPlugin(options, kDefaultSampleRate, kDefaultBlockSize, err, status);
  if (!plugin) return status;
  PrintRecord(out, *plugin);
  PrintNames(out, *plugin);
  out << '\n';
  PrintParameters(out, *plugin, Takes::Shown);
  out << '\n';
  PrintPresets(out, *plugin);
  return kExitSuccess;
}

void ReportProgress(std::ostream& err, std::size_t done, long long total, int& lastTenth)
{
  int tenth = int(10 * double(done) / double(total));
  if (tenth <= lastTenth) return;
  lastTenth = tenth;
  err << "orvel-host: rendered " << tenth * 10 << "%\n";
}

int RunRender(const Options& options, std::ostream& err)
{
  const std::string& inPath = options.files[0];
  const std::string& outPath = options.files[1];
  if (inPath == outPath) return Fail(err, "the output must not overwrite the input " + inPath);
  SoundFile in;
  if (!in.OpenRead(inPath)) return Fail(err, in.Error());
  double sampleRate = options.sampleRate.value_or(double(in.SampleRate()));

  int status = kExitSuccess;
  std::unique_ptr<VstPlugin> plugin =
      StartPlugin(options, sampleRate, options.blockSize, err, status);
  if (!plugin) return status;
  if (plugin->NumOutputs() < 1) return Fail(err, "the plug-in has no outputs");
  BlockRenderer renderer(*plugin, options.blockSize,
                         options.doublePrecision ? Precision::Double : Precision::Single);
  if (!renderer.Supported())
    return Fail(err, options.doublePrecision ? "the plug-in has no 64-bit processing"
                                             : "the plug-in has no processing");

  SoundFile out;
  if (!out.OpenWrite(outPath, in.Format(), renderer.OutputChannels(), in.SampleRate()))
    return Fail(err, out.Error());

  std::size_t blocks =
      (kReadFrames + std::size_t(options.blockSize) - 1) / std::size_t(options.blockSize);
  std::size_t chunk = blocks * std::size_t(options.blockSize);
  std::vector<double> input(chunk * std::size_t(in.Channels()));
  std::vector<double> output(chunk * std::size_t(renderer.OutputChannels()));
  bool reportProgress = double(in.Frames()) > kProgressSeconds * in.SampleRate();
  int lastTenth = 0;
  std::size_t done = 0;

  plugin->SetMainsOn(true);
  while (std::size_t frames = in.Read(input.data(), chunk))
  {
    renderer.Render(input.data(), in.Channels(), output.data(), frames);
    if (!out.Write(output.data(), frames)) return Fail(err, outPath + ": " + out.Error());
    done += frames;
    if (reportProgress) ReportProgress(err, done, in.Frames(), lastTenth);
  }
  plugin->SetMainsOn(false);
  if (!out.Close()) return Fail(err, outPath + ": " + out.Error());
  err << "orvel-host: rendered " << done << " frames at " << sampleRate << " Hz in blocks of "
      << options.blockSize << (options.doublePrecision ? ", 64-bit" : ", 32-bit") << '\n';
  return kExitSuccess;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();
  return bool(file);
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

// The form a state file's name chooses: .fxp, .fxb, or the raw state.
std::optional<PresetForm> PresetFormOf(const std::string& path)
{
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (extension == ".fxp") return PresetForm::Program;
  if (extension == ".fxb") return PresetForm::Bank;
  return std::nullopt;
}

int SavePreset(VstPlugin& plugin, PresetForm form, const std::string& path, std::ostream& out,
               std::ostream& err)
{
  std::vector<std::uint8_t> bytes = PresetFile::Write(plugin, form);
  if (!WriteFile(path, bytes)) return Fail(err, path + ": cannot write the state");
  bool chunk = plugin.HasFlag(effFlagsProgramChunks);
  out << "saved the " << (form == PresetForm::Program ? "program" : "bank") << " as "
      << (form == PresetForm::Program ? (chunk ? "FPCh" : "FxCk") : (chunk ? "FBCh" : "FxBk"))
      << " (" << bytes.size() << " bytes) to " << path << '\n';
  return kExitSuccess;
}

int RunSaveState(const Options& options, std::ostream& out, std::ostream& err)
{
  int status = kExitSuccess;
  std::unique_ptr<VstPlugin> plugin =
      StartPlugin(options, kDefaultSampleRate, kDefaultBlockSize, err, status);
  if (!plugin) return status;
  const std::string& path = options.files[0];
  if (std::optional<PresetForm> form = PresetFormOf(path))
    return SavePreset(*plugin, *form, path, out, err);
  std::vector<std::uint8_t> chunk = plugin->GetChunk(ChunkKind::Bank);
  if (chunk.empty())
  {
    // What a host keeps of a plug-in without a chunk: its parameter values.
    std::string values = ParameterState::Write(*plugin);
    if (!WriteFile(path, std::vector<std::uint8_t>(values.begin(), values.end())))
      return Fail(err, path + ": cannot write the state");
    out << "the plug-in gives no state chunk; saved its " << plugin->NumParams()
        << " parameter values to " << path << '\n';
    return kExitSuccess;
  }
  if (!WriteFile(path, chunk)) return Fail(err, path + ": cannot write the state");
  out << "saved " << chunk.size() << " bytes of state to " << path << '\n';
  return kExitSuccess;
}

int LoadPreset(VstPlugin& plugin, PresetForm form, const std::vector<std::uint8_t>& bytes,
               const std::string& path, std::ostream& out, std::ostream& err)
{
  std::string error;
  switch (PresetFile::Load(plugin, form, bytes, error))
  {
    case PresetOutcome::Loaded: break;
    case PresetOutcome::ForAnotherPlugin: return Refuse(err, path + " " + error);
    case PresetOutcome::Unreadable:
    case PresetOutcome::NotTaken: return Fail(err, path + " " + error);
  }
  out << "loaded the " << (form == PresetForm::Program ? "program" : "bank") << " from " << path
      << "\n\n";
  return kExitSuccess;
}

int LoadRawState(VstPlugin& plugin, const std::vector<std::uint8_t>& state, const std::string& path,
                 std::ostream& out, std::ostream& err)
{
  if (ParameterState::Marks(state))
  {
    std::string error;
    if (!ParameterState::Apply(plugin, state, error)) return Refuse(err, path + ": " + error);
    out << "loaded the parameter values from " << path << "\n\n";
    return kExitSuccess;
  }
  if (plugin.SetChunk(ChunkKind::Bank, state) == 0)
    return Fail(err, "the plug-in did not accept the state in " + path);
  out << "loaded " << state.size() << " bytes of state from " << path << "\n\n";
  return kExitSuccess;
}

int RunLoadState(const Options& options, std::ostream& out, std::ostream& err)
{
  const std::string& path = options.files[0];
  std::optional<std::vector<std::uint8_t>> state = ReadFile(path);
  if (!state) return Fail(err, path + ": cannot read the state");
  int status = kExitSuccess;
  std::unique_ptr<VstPlugin> plugin =
      StartPlugin(options, kDefaultSampleRate, kDefaultBlockSize, err, status);
  if (!plugin) return status;
  std::optional<PresetForm> form = PresetFormOf(path);
  status = form ? LoadPreset(*plugin, *form, *state, path, out, err)
                : LoadRawState(*plugin, *state, path, out, err);
  if (status != kExitSuccess) return status;
  PrintParameters(out, *plugin);
  out << '\n';
  PrintPresets(out, *plugin);
  return kExitSuccess;
}

constexpr double kDefaultResponseLevel = -20.0;
constexpr double kDefaultDistortionLevel = -6.0;
constexpr int kPointsPerOctave = 24;
constexpr int kHarmonics = 9;

double Amplitude(double dbfs)
{
  return std::pow(10.0, dbfs / 20.0);
}

std::string Fixed(double value, int decimals)
{
  char text[64];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

std::string SettingsText(const std::vector<ParameterSetting>& settings)
{
  std::string text;
  for (const ParameterSetting& setting : settings)
    text += (text.empty() ? "" : ", ") + setting.name + "=" + setting.value;
  return text.empty() ? "as loaded" : text;
}

// The curves asked for: each --curve with its own settings after the common
// ones, or one curve of the common settings.
std::vector<CurveOptions> CurvesOf(const Options& options)
{
  if (!options.curves.empty()) return options.curves;
  return {CurveOptions{SettingsText(options.settings), {}}};
}

bool EndsWith(const std::string& text, const std::string& ending)
{
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// A plug-in ready to be measured, or none with status set.
std::unique_ptr<VstPlugin> MeasuredPlugin(const Options& options,
                                          const std::vector<ParameterSetting>& extra,
                                          double sampleRate, std::ostream& err, int& status)
{
  std::vector<ParameterSetting> settings = options.settings;
  settings.insert(settings.end(), extra.begin(), extra.end());
  std::unique_ptr<VstPlugin> plugin =
      StartPlugin(options.module, settings, sampleRate, options.blockSize, err, status);
  if (!plugin) return nullptr;
  if (plugin->NumOutputs() < 1 || !BlockRenderer(*plugin, 1, Precision::Single).Supported())
  {
    status = Fail(err, "the plug-in has no outputs or no processing to measure");
    return nullptr;
  }
  return plugin;
}

int RunResponse(const Options& options, std::ostream& out, std::ostream& err)
{
  const std::string& path = options.files[0];
  bool csv = EndsWith(path, ".csv");
  if (!csv && !ResponseCurves::PlotsTo(path))
    return Refuse(err, path + ": the response is written as .png, .svg or .csv");
  double sampleRate = options.sampleRate.value_or(kDefaultSampleRate);
  double level = options.levelDbfs.value_or(kDefaultResponseLevel);
  ResponseCurves curves;
  curves.phase = options.phase;
  for (double frequency : ResponseCurves::Frequencies(kPointsPerOctave))
  {
    if (frequency < sampleRate / 2) curves.frequencies.push_back(frequency);
  }
  for (const CurveOptions& curve : CurvesOf(options))
  {
    int status = kExitSuccess;
    std::unique_ptr<VstPlugin> plugin =
        MeasuredPlugin(options, curve.settings, sampleRate, err, status);
    if (!plugin) return status;
    if (curves.title.empty())
      curves.title = plugin->EffectName() + " at " + Fixed(sampleRate, 0) + " Hz, " +
                     (options.sineSweep ? "sine sweep" : "impulse") + " at " + Fixed(level, 1) +
                     " dBFS";
    Measurement measurement(*plugin, sampleRate, options.blockSize);
    curves.curves.push_back(
        {curve.label, options.sineSweep
                          ? measurement.SineResponse(curves.frequencies, Amplitude(level))
                          : measurement.ImpulseResponse(curves.frequencies, Amplitude(level))});
  }
  std::string error;
  if (csv)
  {
    std::string table = curves.Csv();
    if (!WriteFile(path, std::vector<std::uint8_t>(table.begin(), table.end())))
      return Fail(err, path + ": cannot write the table");
  }
  else if (!curves.Plot(path, error))
  {
    return Fail(err, error);
  }
  out << "wrote the response of " << curves.curves.size() << " setting(s) at "
      << curves.frequencies.size() << " frequencies from 20 Hz to 20 kHz to " << path << '\n';
  return kExitSuccess;
}

std::string LevelText(double amplitude, double reference)
{
  if (amplitude <= 0) return "none";
  return Fixed(20 * std::log10(amplitude / reference), 1);
}

int RunDistortion(const Options& options, std::ostream& out, std::ostream& err)
{
  double sampleRate = options.sampleRate.value_or(kDefaultSampleRate);
  double level = options.levelDbfs.value_or(kDefaultDistortionLevel);
  if (options.frequency >= sampleRate / 2)
    return Refuse(err, "--freq must lie below half the sample rate, " + Fixed(sampleRate / 2, 0) +
                           " Hz");
  int status = kExitSuccess;
  std::unique_ptr<VstPlugin> plugin = MeasuredPlugin(options, {}, sampleRate, err, status);
  if (!plugin) return status;
  Measurement measurement(*plugin, sampleRate, options.blockSize);
  std::vector<double> harmonics =
      measurement.Harmonics(options.frequency, Amplitude(level), kHarmonics);
  double fundamental = harmonics[0];
  double sum = 0;
  for (std::size_t k = 1; k < harmonics.size(); ++k)
  {
    if (double(k + 1) * options.frequency < sampleRate / 2) sum += harmonics[k] * harmonics[k];
  }
  double thd = fundamental > 0 ? std::sqrt(sum) / fundamental : 0;

  out << "a sine of " << Fixed(options.frequency, 1) << " Hz at " << Fixed(level, 1)
      << " dBFS through " << plugin->EffectName() << " at " << Fixed(sampleRate, 0)
      << " Hz, first output\n";
  PrintField(out, "fundamental", LevelText(fundamental, 1.0) + " dBFS");
  PrintField(out, "THD",
             Fixed(100 * thd, 4) + " % (" + LevelText(thd, 1.0) + " dB), of the harmonics up to " +
                 std::to_string(kHarmonics) + " below " + Fixed(sampleRate / 2, 0) + " Hz");
  std::vector<std::vector<std::string>> rows = {
      {"harmonic", "Hz", "dBFS", "dB to fundamental", "heard at"}};
  for (std::size_t k = 1; k < harmonics.size(); ++k)
  {
    double frequency = double(k + 1) * options.frequency;
    double heard = measurement.Folded(frequency);
    rows.push_back({std::to_string(k + 1), Fixed(frequency, 1), LevelText(harmonics[k], 1.0),
                    LevelText(harmonics[k], fundamental),
                    heard == frequency ? "" : Fixed(heard, 1) + " Hz (folded)"});
  }
  PrintTable(out, rows);
  return kExitSuccess;
}

} // namespace

int RunCommand(const Options& options, std::ostream& out, std::ostream& err)
{
  switch (options.command)
  {
    case Command::Help: out << CommandLine::Usage(); return kExitSuccess;
    case Command::Info: return RunInfo(options, out, err);
    case Command::Render: return RunRender(options, err);
    case Command::SaveState: return RunSaveState(options, out, err);
    case Command::LoadState: return RunLoadState(options, out, err);
    case Command::Response: return RunResponse(options, out, err);
    case Command::Distortion: return RunDistortion(options, out, err);
  }
  return kExitUsage;
}

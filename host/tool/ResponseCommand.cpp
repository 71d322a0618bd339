#include "host/tool/ResponseCommand.h"

#include "host/HostedPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/FileBytes.h"
#include "host/tool/Listing.h"
#include "host/tool/Measurement.h"
#include "host/tool/OutputFile.h"
#include "host/tool/PluginSetup.h"
#include "host/tool/ResponseCurves.h"

namespace
{

constexpr double kDefaultLevel = -20.0;
constexpr int kPointsPerOctave = 24;

std::string SettingsText(const std::vector<ParameterSetting>& settings)
{
  std::string text;
  for (const ParameterSetting& setting : settings)
    text += (text.empty() ? "" : ", ") + setting.name + "=" + setting.value;
  return text.empty() ? "as loaded" : text;
}

} // namespace

ResponseCommand::ResponseCommand(const Options& given, std::ostream& output, std::ostream& errors,
                                 std::ostream& noted)
  : options(given), out(output), err(errors), notes(noted)
{
}

std::vector<CurveOptions> ResponseCommand::Curves() const
{
  if (!options.curves.empty()) return options.curves;
  return {CurveOptions{SettingsText(options.settings), {}}};
}

int ResponseCommand::Run()
{
  const std::string& path = options.files[0];
  if (!ResponseCurves::TablesTo(path) && !ResponseCurves::PlotsTo(path))
    return Refuse(err, path + ": the response is written as .png, .svg or .csv");
  if (std::optional<std::string> clash =
          OutputFile::Overwrites(path, {{"the module", options.module}}))
    return Refuse(err, *clash);
  // Made before the measurement, so that an output that cannot be written
  // is found before the work.
  OutputFile output(path);
  if (!output.Create()) return Fail(err, output.Error());
  double sampleRate = options.sampleRate.value_or(PluginSetup::kDefaultSampleRate);
  double level = options.levelDbfs.value_or(kDefaultLevel);
  ResponseCurves curves;
  curves.phase = options.phase;
  for (double frequency : ResponseCurves::Frequencies(kPointsPerOctave))
  {
    if (frequency < sampleRate / 2) curves.frequencies.push_back(frequency);
  }
  if (int status = Measure(curves, sampleRate, level)) return status;
  if (int status = Write(curves, output)) return status;
  out << "wrote the response of " << curves.curves.size() << " setting(s) at "
      << curves.frequencies.size() << " frequencies from 20 Hz to "
      << Listing::Fixed(curves.frequencies.back(), 0) << " Hz to " << path << '\n';
  return kExitSuccess;
}

int ResponseCommand::Measure(ResponseCurves& curves, double sampleRate, double level)
{
  for (const CurveOptions& curve : Curves())
  {
    std::vector<ParameterSetting> settings = options.settings;
    settings.insert(settings.end(), curve.settings.begin(), curve.settings.end());
    int status = kExitSuccess;
    std::unique_ptr<HostedPlugin> plugin = PluginSetup::StartMeasured(
        options.module, settings, sampleRate, options.blockSize, err, notes, status);
    if (!plugin) return status;
    if (curves.title.empty())
      curves.title = plugin->Name() + " at " + Listing::Fixed(sampleRate, 0) + " Hz, " +
                     (options.sineSweep ? "sine sweep" : "impulse") + " at " +
                     Listing::Fixed(level, 1) + " dBFS";
    Measurement measurement(*plugin, sampleRate, options.blockSize);
    double amplitude = Measurement::Amplitude(level);
    curves.curves.push_back(
        {curve.label, options.sineSweep
                          ? measurement.SineResponse(curves.frequencies, amplitude)
                          : measurement.ImpulseResponse(curves.frequencies, amplitude)});
  }
  return kExitSuccess;
}

int ResponseCommand::Write(const ResponseCurves& curves, OutputFile& output)
{
  std::string error;
  if (ResponseCurves::TablesTo(output.Target()))
  {
    std::string table = curves.Csv();
    return FileBytes::Write(output, std::vector<std::uint8_t>(table.begin(), table.end()), error)
               ? kExitSuccess
               : Fail(err, error);
  }
  if (!curves.Plot(output.Path(), error)) return Fail(err, output.Target() + ": " + error);
  return output.Commit() ? kExitSuccess : Fail(err, output.Error());
}

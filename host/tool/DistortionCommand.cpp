#include "host/tool/DistortionCommand.h"

#include "host/HostedPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/Listing.h"
#include "host/tool/Measurement.h"
#include "host/tool/PluginSetup.h"

#include <cmath>

namespace
{

constexpr double kDefaultLevel = -6.0;
constexpr int kHarmonics = 9;

std::string LevelText(double amplitude, double reference)
{
  if (amplitude <= 0) return "none";
  return Listing::Fixed(20 * std::log10(amplitude / reference), 1);
}

} // namespace

DistortionCommand::DistortionCommand(const Options& given, std::ostream& output,
                                     std::ostream& errors)
  : options(given), out(output), err(errors)
{
}

int DistortionCommand::Run()
{
  double sampleRate = options.sampleRate.value_or(PluginSetup::kDefaultSampleRate);
  double level = options.levelDbfs.value_or(kDefaultLevel);
  if (options.frequency >= sampleRate / 2)
    return Refuse(err, "--freq must lie below half the sample rate, " +
                           Listing::Fixed(sampleRate / 2, 0) + " Hz");
  int status = kExitSuccess;
  std::unique_ptr<HostedPlugin> plugin = PluginSetup::StartMeasured(
      options.module, options.settings, sampleRate, options.blockSize, err, status);
  if (!plugin) return status;
  Measurement measurement(*plugin, sampleRate, options.blockSize);
  std::vector<double> harmonics =
      measurement.Harmonics(options.frequency, Measurement::Amplitude(level), kHarmonics);
  double fundamental = harmonics[0];
  double sum = 0;
  for (std::size_t k = 1; k < harmonics.size(); ++k)
  {
    if (double(k + 1) * options.frequency < sampleRate / 2) sum += harmonics[k] * harmonics[k];
  }
  double thd = fundamental > 0 ? std::sqrt(sum) / fundamental : 0;

  out << "a sine of " << Listing::Fixed(options.frequency, 1) << " Hz at "
      << Listing::Fixed(level, 1) << " dBFS through " << plugin->Name() << " at "
      << Listing::Fixed(sampleRate, 0) << " Hz, first output\n";
  Listing::Field(out, "fundamental", LevelText(fundamental, 1.0) + " dBFS");
  Listing::Field(out, "THD",
                 Listing::Fixed(100 * thd, 4) + " % (" + LevelText(thd, 1.0) +
                     " dB), of the harmonics up to " + std::to_string(kHarmonics) + " below " +
                     Listing::Fixed(sampleRate / 2, 0) + " Hz");
  std::vector<std::vector<std::string>> rows = {
      {"harmonic", "Hz", "dBFS", "dB to fundamental", "heard at"}};
  for (std::size_t k = 1; k < harmonics.size(); ++k)
  {
    double frequency = double(k + 1) * options.frequency;
    double heard = measurement.Folded(frequency);
    rows.push_back({std::to_string(k + 1), Listing::Fixed(frequency, 1),
                    LevelText(harmonics[k], 1.0), LevelText(harmonics[k], fundamental),
                    heard == frequency ? "" : Listing::Fixed(heard, 1) + " Hz (folded)"});
  }
  Listing::Table(out, rows);
  return kExitSuccess;
}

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

// A part of the fundamental, in per cent and in dB.
std::string Ratio(double amplitude, double fundamental)
{
  double ratio = fundamental > 0 ? amplitude / fundamental : 0;
  return Listing::Fixed(100 * ratio, 4) + " % (" + LevelText(ratio, 1.0) + " dB)";
}

} // namespace

DistortionCommand::DistortionCommand(const Options& given, std::ostream& output,
                                     std::ostream& errors, std::ostream& noted)
  : options(given), out(output), err(errors), notes(noted)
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
      options.module, options.settings, sampleRate, options.blockSize, err, notes, status);
  if (!plugin) return status;
  Measurement measurement(*plugin, sampleRate, options.blockSize);
  std::vector<double> harmonics =
      measurement.Harmonics(options.frequency, Measurement::Amplitude(level), kHarmonics);
  double fundamental = harmonics[0];
  double nyquist = sampleRate / 2;
  // Harmonic k of the sine lies at k times its frequency; above half the
  // rate it is heard folded back into the band, as aliasing.
  double distortion = 0, aliasing = 0;
  int folded = 0;
  for (std::size_t k = 1; k < harmonics.size(); ++k)
  {
    bool inBand = double(k + 1) * options.frequency < nyquist;
    (inBand ? distortion : aliasing) += harmonics[k] * harmonics[k];
    folded += !inBand;
  }

  out << "a sine of " << Listing::Fixed(options.frequency, 1) << " Hz at "
      << Listing::Fixed(level, 1) << " dBFS through " << plugin->Name() << " at "
      << Listing::Fixed(sampleRate, 0) << " Hz, first output\n";
  Listing::Field(out, "fundamental", LevelText(fundamental, 1.0) + " dBFS");
  std::string band = Listing::Fixed(nyquist, 0) + " Hz";
  Listing::Field(out, "THD",
                 folded == kHarmonics - 1
                     ? "none: no harmonic up to " + std::to_string(kHarmonics) + " lies below " +
                           band
                     : Ratio(std::sqrt(distortion), fundamental) + ", of the harmonics up to " +
                           std::to_string(kHarmonics) + " below " + band);
  Listing::Field(
      out, "aliasing",
      folded == 0 ? "none: the harmonics up to " + std::to_string(kHarmonics) + " lie below " + band
                  : Ratio(std::sqrt(aliasing), fundamental) + ", of the " + std::to_string(folded) +
                        " harmonics above " + band + ", folded back below it");
  std::vector<std::vector<std::string>> rows = {
      {"harmonic", "Hz", "dBFS", "dB to fundamental", "counted as", "heard at"}};
  for (std::size_t k = 1; k < harmonics.size(); ++k)
  {
    double frequency = double(k + 1) * options.frequency;
    bool inBand = frequency < nyquist;
    rows.push_back({std::to_string(k + 1), Listing::Fixed(frequency, 1),
                    LevelText(harmonics[k], 1.0), LevelText(harmonics[k], fundamental),
                    inBand ? "THD" : "aliasing",
                    Listing::Fixed(measurement.Folded(frequency), 1) + " Hz"});
  }
  Listing::Table(out, rows);
  return kExitSuccess;
}

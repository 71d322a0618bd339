#include "host/tool/Measurement.h"

#include "host/BlockRenderer.h"
#include "host/HostedPlugin.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kPi = 3.14159265358979323846;
// An impulse response this long holds the tails of filters down to 20 Hz.
constexpr double kImpulseSeconds = 1.5;
// A steady sine: settled for this long or so many cycles, whichever is
// longer, then measured over at least as long again.
constexpr double kSettleSeconds = 0.1;
constexpr double kSettleCycles = 10;
constexpr double kMeasureSeconds = 0.1;
constexpr double kMeasureCycles = 10;
// A sine for distortion: half a second to settle, a second to measure, for
// a resolution of 1 Hz.
constexpr double kDistortionSettleSeconds = 0.5;
constexpr double kDistortionSeconds = 1.0;

// The cosines of 2x and 3x from that of x: one library call a sample.
double BlackmanHarris(std::size_t n, std::size_t length)
{
  double c = std::cos(2 * kPi * double(n) / double(length - 1));
  return 0.35875 - 0.48829 * c + 0.14128 * (2 * c * c - 1) - 0.01168 * (4 * c * c - 3) * c;
}

} // namespace

double Measurement::Amplitude(double dbfs)
{
  return std::pow(10.0, dbfs / 20.0);
}

Measurement::Measurement(HostedPlugin& measured, double rate, int frames)
  : plugin(measured), sampleRate(rate), blockSize(frames)
{
}

std::vector<double> Measurement::Run(const std::vector<double>& input)
{
  BlockRenderer renderer(plugin, blockSize, Precision::Single);
  std::size_t channels = std::size_t(std::max(renderer.OutputChannels(), 1));
  std::vector<double> output(input.size() * channels);
  plugin.SetProcessing(true);
  renderer.Render(input.data(), 1, output.data(), input.size());
  plugin.SetProcessing(false);
  std::vector<double> first(input.size());
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = output[i * channels];
  return first;
}

std::vector<double> Measurement::Sine(double frequency, double amplitude, std::size_t frames) const
{
  std::vector<double> samples(frames);
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = amplitude * std::sin(2 * kPi * frequency * double(i) / sampleRate);
  return samples;
}

std::complex<double> Measurement::Component(const std::vector<double>& samples, std::size_t start,
                                            std::size_t length, double frequency) const
{
  std::complex<double> sum = 0;
  double weight = 0;
  double step = 2 * kPi * frequency / sampleRate;
  std::complex<double> phasor = std::polar(1.0, -step * double(start));
  std::complex<double> turn = std::polar(1.0, -step);
  for (std::size_t n = 0; n < length; ++n)
  {
    double w = BlackmanHarris(n, length);
    sum += w * samples[start + n] * phasor;
    phasor *= turn;
    weight += w;
  }
  return 2.0 * sum / weight;
}

std::vector<std::complex<double>>
Measurement::ImpulseResponse(const std::vector<double>& frequencies, double amplitude)
{
  std::vector<double> impulse(std::size_t(kImpulseSeconds * sampleRate));
  impulse[0] = amplitude;
  std::vector<double> reply = Run(impulse);
  std::vector<std::complex<double>> response;
  for (double frequency : frequencies)
  {
    // The phasor turns by one step a sample; over 1.5 s its rounding stays
    // far below what a plot or a table shows. So also in Component.
    std::complex<double> sum = 0, phasor = 1;
    std::complex<double> turn = std::polar(1.0, -2 * kPi * frequency / sampleRate);
    for (double sample : reply)
    {
      sum += sample * phasor;
      phasor *= turn;
    }
    response.push_back(sum / amplitude);
  }
  return response;
}

std::vector<std::complex<double>> Measurement::SineResponse(const std::vector<double>& frequencies,
                                                            double amplitude)
{
  std::vector<std::complex<double>> response;
  for (double frequency : frequencies)
  {
    double cycle = sampleRate / frequency;
    std::size_t settle = std::size_t(std::max(kSettleSeconds * sampleRate, kSettleCycles * cycle));
    std::size_t length =
        std::size_t(std::max(kMeasureSeconds * sampleRate, kMeasureCycles * cycle));
    std::vector<double> input = Sine(frequency, amplitude, settle + length);
    std::vector<double> reply = Run(input);
    response.push_back(Component(reply, settle, length, frequency) /
                       Component(input, settle, length, frequency));
  }
  return response;
}

std::vector<double> Measurement::Harmonics(double frequency, double amplitude, int count)
{
  std::size_t settle = std::size_t(kDistortionSettleSeconds * sampleRate);
  std::size_t length = std::size_t(kDistortionSeconds * sampleRate);
  std::vector<double> reply = Run(Sine(frequency, amplitude, settle + length));
  std::vector<double> levels;
  for (int k = 1; k <= count; ++k)
    levels.push_back(std::abs(Component(reply, settle, length, Folded(k * frequency))));
  return levels;
}

double Measurement::Folded(double frequency) const
{
  double folded = std::fmod(frequency, sampleRate);
  return folded > sampleRate / 2 ? sampleRate - folded : folded;
}

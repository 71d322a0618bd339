// Measurements through a plug-in, of what a listener hears on its first
// output when one signal feeds every input: the response to an impulse or
// to steady sines, and the harmonics of one sine.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

class HostedPlugin;

class Measurement
{
public:
  // The peak amplitude of a level in dB relative to full scale.
  static double Amplitude(double dbfs);

  // The plug-in is prepared for sampleRate and blockSize, its settings made.
  Measurement(HostedPlugin& plugin, double sampleRate, int blockSize);

  // The response at each frequency to an impulse of this amplitude at the
  // first sample, from the first output's reply. Exact for a linear plug-in.
  std::vector<std::complex<double>> ImpulseResponse(const std::vector<double>& frequencies,
                                                    double amplitude);
  // The response at each frequency to a steady sine of this amplitude: the
  // output's component at that frequency over the input's, which holds for
  // plug-ins that are not linear as well.
  std::vector<std::complex<double>> SineResponse(const std::vector<double>& frequencies,
                                                 double amplitude);
  // The amplitudes of harmonics 1 to count of a steady sine. A harmonic at
  // or above half the sample rate is measured where sampling folds it to.
  std::vector<double> Harmonics(double frequency, double amplitude, int count);
  // Where sampling at this rate puts a frequency: 0 to half the rate.
  double Folded(double frequency) const;

  // The component of frequency in length samples from start, weighted by a
  // Blackman-Harris window whose side lobes lie 92 dB down, so that one
  // strong component does not leak into the others; scaled so that a sine
  // of amplitude a gives a magnitude of a.
  std::complex<double> Component(const std::vector<double>& samples, std::size_t start,
                                 std::size_t length, double frequency) const;

private:
  std::vector<double> Run(const std::vector<double>& input);
  std::vector<double> Sine(double frequency, double amplitude, std::size_t frames) const;

  HostedPlugin& plugin;
  double sampleRate;
  int blockSize;
};

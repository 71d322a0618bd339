// Measured responses at a common set of frequencies, one curve per setting,
// and their two forms for people and scripts: a plot (PNG or SVG, drawn
// with cairo) and a CSV table.
#pragma once

#include <complex>
#include <string>
#include <vector>

struct ResponseCurve
{
  std::string label;
  std::vector<std::complex<double>> response; // one per frequency
};

class ResponseCurves
{
public:
  static constexpr double kLowest = 20.0;
  static constexpr double kHighest = 20000.0;

  // pointsPerOctave log-spaced frequencies from kLowest to kHighest.
  static std::vector<double> Frequencies(int pointsPerOctave);

  std::string title;
  bool phase = false; // plot and list the phase as well as the magnitude
  std::vector<double> frequencies;
  std::vector<ResponseCurve> curves;

  // "frequency_hz" and one column of dB (and one of degrees, with phase)
  // per curve.
  std::string Csv() const;
  // The form chosen by the name: .png or .svg. False, with error set to the
  // reason, when the name has neither ending or cairo cannot write the file.
  bool Plot(const std::string& path, std::string& error) const;
  static bool PlotsTo(const std::string& path);
  // Whether the name asks for the table: .csv.
  static bool TablesTo(const std::string& path);
};

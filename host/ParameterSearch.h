// Finds parameters by name and normalised values by what the plug-in
// displays, using nothing but the host interface: the parameter is swept
// through its normalised range and its display text read at each step.
//
// A parameter whose sweep shows at most kMaxSteps different texts is
// stepped: a value names one of those texts ("80 Hz", "80", "On"), or the
// N-th of them as "#N". Any other parameter is continuous: a value is a
// number in its unit, within the numbers it displays. Nothing is clamped: a
// value that fits neither rule finds nothing.
//
// A continuous value is the normalised value the parameter's own mapping
// gives for the number, read from the places where its display changes: a
// display rounds to the nearest number it shows, so where "0.0" turns into
// "0.1" the plain value is 0.05. A mapping whose places lie on one line is
// linear: when the line meets the numbers shown at the two ends of the
// range, the value is the number's place between those two, exactly;
// otherwise the line gives it. Any other mapping is followed through the
// places nearest the number.
#pragma once

#include <optional>
#include <string>
#include <vector>

class HostedPlugin;

class ParameterSearch
{
public:
  static constexpr std::size_t kMaxSteps = 24;

  explicit ParameterSearch(HostedPlugin& searched) : plugin(searched) {}

  // The index of the parameter with this name, matched exactly or else
  // ignoring case and surrounding blanks; -1 when there is none.
  int FindParameter(const std::string& name);

  // The normalised value for text by the rules above; for a step, of the
  // values that show its text the one with the fewest decimals nearest their
  // middle, or the end of the range when they reach it. The parameter keeps
  // its former value.
  std::optional<float> FindValue(int index, const std::string& text);

  // What FindValue takes for the parameter, in words: "one of Off, 30 Hz,
  // or #1 to #2", "a number from -20 to 10 dB".
  std::string Accepted(int index);

  // One normalised value of a sweep and what the plug-in displays for it.
  struct Step
  {
    float value;
    std::string display;
  };
  // A run of neighbouring steps that show the same text.
  struct Run
  {
    std::size_t first, last;
  };
  // Where the display turns from one number to the next: the normalised
  // value halfway between the two neighbouring floats that show them, and
  // the plain value halfway between the two numbers.
  struct Boundary
  {
    double position;
    double plain;
  };

private:
  Step Shown(int index, float value);
  std::vector<Step> Sweep(int index, double from, double to);
  std::vector<Boundary> Boundaries(int index, const std::vector<Step>& steps);
  std::optional<float> MappedValue(int index, const std::vector<Step>& steps, double plain);
  std::optional<float> SteppedValue(const std::vector<Step>& steps, const std::vector<Run>& runs,
                                    const std::string& text, const std::string& label);
  std::optional<float> ContinuousValue(int index, const std::vector<Step>& steps,
                                       const std::string& text, const std::string& label);
  std::optional<float> NearestNumber(int index, const std::vector<Step>& steps, double target);

  HostedPlugin& plugin;
};

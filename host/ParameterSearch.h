// Finds parameters by name and normalised values by what the plug-in
// displays, using nothing but the host interface: the parameter is swept
// through its normalised range and its display text read at each step.
#pragma once

#include <optional>
#include <string>
#include <vector>

class VstPlugin;

class ParameterSearch
{
public:
  explicit ParameterSearch(VstPlugin& searched) : plugin(searched) {}

  // The index of the parameter with this name, matched exactly or else
  // ignoring case and surrounding blanks; -1 when there is none.
  int FindParameter(const std::string& name);

  // A normalised value for text, which may carry the parameter's label
  // ("80 Hz"). A value whose display text equals text wins; otherwise, for
  // a number, the value whose displayed number is nearest. Of a run of
  // values that qualify alike, the middle one, or the end of the range when
  // the run reaches it. None when nothing displays as text and text is no
  // number. The parameter keeps its former value.
  std::optional<float> FindValue(int index, const std::string& text);

  // One normalised value of a sweep and what the plug-in displays for it.
  struct Step
  {
    float value;
    std::string display;
  };

private:
  std::vector<Step> Sweep(int index, double from, double to);
  std::optional<float> MatchText(const std::vector<Step>& steps,
                                 const std::vector<std::string>& wanted);
  std::optional<float> NearestNumber(int index, const std::vector<Step>& steps, double target);

  VstPlugin& plugin;
};

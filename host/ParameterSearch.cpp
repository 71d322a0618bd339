#include "host/ParameterSearch.h"

#include "host/VstPlugin.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{

// Steps of one sweep. A second, finer sweep around the best steps resolves
// parameters whose display is finer than this grid.
constexpr int kSweepSteps = 1000;

std::string Trim(const std::string& text)
{
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  auto end =
      std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
  return std::string(begin, end);
}

std::string Folded(const std::string& text)
{
  std::string folded = Trim(text);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return folded;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The number text starts with; with whole set, nothing but blanks may follow.
std::optional<double> NumberIn(const std::string& text, bool whole)
{
  const char* begin = text.c_str();
  char* end = nullptr;
  double number = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(number)) return std::nullopt;
  if (whole && !Trim(end).empty()) return std::nullopt;
  return number;
}

// The texts that count as the user's value: as given, and without the label.
std::vector<std::string> WantedTexts(const std::string& text, const std::string& label)
{
  std::vector<std::string> wanted = {Folded(text)};
  std::string folded = Folded(label);
  if (!folded.empty() && EndsWith(wanted[0], folded) && wanted[0].size() > folded.size())
    wanted.push_back(Trim(wanted[0].substr(0, wanted[0].size() - folded.size())));
  return wanted;
}

// Which steps qualify, by step value.
using Fits = std::vector<std::pair<float, bool>>;

struct Run
{
  std::size_t first, last;
};

std::optional<Run> FirstRun(const Fits& fits)
{
  auto fit = [](const Fits::value_type& f) { return f.second; };
  auto first = std::find_if(fits.begin(), fits.end(), fit);
  if (first == fits.end()) return std::nullopt;
  auto end = std::find_if_not(first, fits.end(), fit);
  return Run{std::size_t(first - fits.begin()), std::size_t(end - fits.begin()) - 1};
}

// Where a display is rounded, the middle of the values that show one text is
// the value that text stands for. A run that reaches an end of the range is
// cut there, and the end itself shows the text exactly.
std::optional<float> ChosenValue(const Fits& fits)
{
  std::optional<Run> run = FirstRun(fits);
  if (!run) return std::nullopt;
  float first = fits[run->first].first;
  float last = fits[run->last].first;
  if (first == 0.0f) return 0.0f;
  if (last == 1.0f) return 1.0f;
  return float((double(first) + double(last)) / 2.0);
}

// The steps whose displayed number is nearest to target; none qualify when
// no step displays a number.
Fits Nearest(const std::vector<ParameterSearch::Step>& steps, double target)
{
  std::vector<double> distance;
  for (const ParameterSearch::Step& step : steps)
  {
    std::optional<double> shown = NumberIn(step.display, false);
    distance.push_back(shown ? std::fabs(*shown - target)
                             : std::numeric_limits<double>::infinity());
  }
  double best = *std::min_element(distance.begin(), distance.end());
  Fits fits;
  for (std::size_t i = 0; i < steps.size(); ++i)
    fits.emplace_back(steps[i].value, std::isfinite(best) && distance[i] == best);
  return fits;
}

} // namespace

int ParameterSearch::FindParameter(const std::string& name)
{
  int count = plugin.NumParams();
  for (int i = 0; i < count; ++i)
  {
    if (plugin.ParameterName(i) == name) return i;
  }
  for (int i = 0; i < count; ++i)
  {
    if (Folded(plugin.ParameterName(i)) == Folded(name)) return i;
  }
  return -1;
}

std::optional<float> ParameterSearch::FindValue(int index, const std::string& text)
{
  if (index < 0 || index >= plugin.NumParams()) return std::nullopt;
  float original = plugin.GetParameter(index);
  std::vector<std::string> wanted = WantedTexts(text, plugin.ParameterLabel(index));
  std::vector<Step> steps = Sweep(index, 0.0, 1.0);
  std::optional<float> found = MatchText(steps, wanted);
  if (!found)
  {
    std::optional<double> target = NumberIn(wanted.back(), true);
    if (target) found = NearestNumber(index, steps, *target);
  }
  plugin.SetParameter(index, original);
  return found;
}

std::vector<ParameterSearch::Step> ParameterSearch::Sweep(int index, double from, double to)
{
  std::vector<Step> steps;
  steps.reserve(kSweepSteps + 1);
  for (int k = 0; k <= kSweepSteps; ++k)
  {
    float value = float(std::clamp(from + (to - from) * k / kSweepSteps, 0.0, 1.0));
    plugin.SetParameter(index, value);
    steps.push_back(Step{value, plugin.ParameterDisplay(index)});
  }
  return steps;
}

std::optional<float> ParameterSearch::MatchText(const std::vector<Step>& steps,
                                                const std::vector<std::string>& wanted)
{
  Fits fits;
  for (const Step& step : steps)
    fits.emplace_back(step.value, std::find(wanted.begin(), wanted.end(), Folded(step.display)) !=
                                      wanted.end());
  return ChosenValue(fits);
}

std::optional<float> ParameterSearch::NearestNumber(int index, const std::vector<Step>& coarse,
                                                    double target)
{
  std::optional<Run> run = FirstRun(Nearest(coarse, target));
  if (!run) return std::nullopt;
  // Sweep again from the step before the best run to the step after it.
  double from = coarse[run->first > 0 ? run->first - 1 : 0].value;
  double to = coarse[std::min(run->last + 1, coarse.size() - 1)].value;
  return ChosenValue(Nearest(Sweep(index, from, to), target));
}

#include "host/ParameterSearch.h"

#include "host/HostedPlugin.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{

// Steps of one sweep. A second, finer sweep around the best steps resolves
// parameters whose display is finer than this grid.
constexpr int kSweepSteps = 1000;
// Decimals tried for a readable normalised value; a float holds no more.
constexpr int kMaxDecimals = 8;
// How far the boundaries of a linear parameter stray from one straight line:
// a float's rounding of their places, and of the plain value where the
// plug-in computes in floats. A curved mapping strays by far more.
constexpr double kLinearTolerance = 1e-6;

using Step = ParameterSearch::Step;
using Run = ParameterSearch::Run;
using Boundary = ParameterSearch::Boundary;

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

// A number and the unit after it: "80 Hz" is 80 and "Hz".
struct Quantity
{
  double number;
  std::string unit;
};

std::optional<Quantity> QuantityIn(const std::string& text)
{
  std::string trimmed = Trim(text);
  const char* begin = trimmed.c_str();
  char* end = nullptr;
  double number = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(number)) return std::nullopt;
  return Quantity{number, Trim(end)};
}

// The unit a continuous parameter's numbers are in: its label, or else the
// word its display puts after the number.
std::string UnitOf(const std::vector<Step>& steps, const std::string& label)
{
  if (!Trim(label).empty()) return Trim(label);
  for (const Step& step : steps)
  {
    if (std::optional<Quantity> shown = QuantityIn(step.display)) return shown->unit;
  }
  return "";
}

// Whether the user's text names what a step displays: the same text, or the
// same number with the unit left out or given as shown or as the label.
bool Names(const std::string& text, const std::string& display, const std::string& label)
{
  if (Folded(text) == Folded(display)) return true;
  std::optional<Quantity> wanted = QuantityIn(text);
  std::optional<Quantity> shown = QuantityIn(display);
  if (!wanted || !shown || wanted->number != shown->number) return false;
  std::string unit = Folded(wanted->unit);
  return unit.empty() || unit == Folded(shown->unit) || unit == Folded(label);
}

std::vector<Run> RunsOf(const std::vector<Step>& steps)
{
  std::vector<Run> runs;
  for (std::size_t i = 0; i < steps.size(); ++i)
  {
    if (!runs.empty() && steps[runs.back().last].display == steps[i].display)
      runs.back().last = i;
    else
      runs.push_back(Run{i, i});
  }
  return runs;
}

// The value a run of equal displays stands for. Where a display is rounded,
// the middle of the values that show one text is the value that text means;
// of the values near it, the one with the fewest decimals, so that what the
// host is sent reads as it is meant (0.8, not 0.800098). A run that reaches
// an end of the range stands for the end, which shows the text exactly.
float ChosenValue(const std::vector<Step>& steps, Run run)
{
  double first = steps[run.first].value;
  double last = steps[run.last].value;
  if (first == 0.0) return 0.0f;
  if (last == 1.0) return 1.0f;
  double middle = (first + last) / 2.0;
  for (int decimals = 0; decimals <= kMaxDecimals; ++decimals)
  {
    double scale = std::pow(10.0, decimals);
    float rounded = float(std::round(middle * scale) / scale);
    if (rounded >= first && rounded <= last) return rounded;
  }
  return float(middle);
}

std::optional<Run> FirstRunWhere(const std::vector<bool>& fits)
{
  auto first = std::find(fits.begin(), fits.end(), true);
  if (first == fits.end()) return std::nullopt;
  auto end = std::find(first, fits.end(), false);
  return Run{std::size_t(first - fits.begin()), std::size_t(end - fits.begin()) - 1};
}

// The steps whose displayed number is nearest to target.
std::vector<bool> Nearest(const std::vector<Step>& steps, double target)
{
  std::vector<double> distance;
  for (const Step& step : steps)
  {
    std::optional<Quantity> shown = QuantityIn(step.display);
    distance.push_back(shown ? std::fabs(shown->number - target)
                             : std::numeric_limits<double>::infinity());
  }
  double best = *std::min_element(distance.begin(), distance.end());
  std::vector<bool> fits;
  for (double d : distance) fits.push_back(std::isfinite(best) && d == best);
  return fits;
}

// The smallest and largest number the steps display, when any does.
std::optional<std::pair<double, double>> DisplayedRange(const std::vector<Step>& steps)
{
  std::optional<std::pair<double, double>> range;
  for (const Step& step : steps)
  {
    std::optional<Quantity> shown = QuantityIn(step.display);
    if (!shown) continue;
    if (!range) range = std::make_pair(shown->number, shown->number);
    range->first = std::min(range->first, shown->number);
    range->second = std::max(range->second, shown->number);
  }
  return range;
}

// "#N", the N-th step counted from 1.
std::optional<std::size_t> StepNumber(const std::string& text)
{
  std::string trimmed = Trim(text);
  if (trimmed.size() < 2 || trimmed[0] != '#') return std::nullopt;
  if (!std::all_of(trimmed.begin() + 1, trimmed.end(),
                   [](unsigned char c) { return std::isdigit(c) != 0; }))
    return std::nullopt;
  return std::size_t(std::strtoull(trimmed.c_str() + 1, nullptr, 10));
}

std::string Number(double value)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

// Normalised values are never negative, and such floats count up in the
// order of their bits: a bisection over the bits reaches neighbouring floats.
std::uint32_t BitsOf(float value)
{
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

float FloatOf(std::uint32_t bits)
{
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// Boundaries in order of their plain values, those at one plain value (the
// "-0.0", "0" and "0.0" of a display) taken together; none when the plain
// values do not run one way along the range.
std::optional<std::vector<Boundary>> Ordered(std::vector<Boundary> boundaries)
{
  auto byPlain = [](const Boundary& a, const Boundary& b) { return a.plain < b.plain; };
  if (!std::is_sorted(boundaries.begin(), boundaries.end(), byPlain))
    std::reverse(boundaries.begin(), boundaries.end());
  if (!std::is_sorted(boundaries.begin(), boundaries.end(), byPlain)) return std::nullopt;
  std::vector<Boundary> merged;
  std::vector<int> counts;
  for (const Boundary& boundary : boundaries)
  {
    if (!merged.empty() && merged.back().plain == boundary.plain)
    {
      merged.back().position += boundary.position;
      ++counts.back();
      continue;
    }
    merged.push_back(boundary);
    counts.push_back(1);
  }
  for (std::size_t i = 0; i < merged.size(); ++i) merged[i].position /= counts[i];
  return merged;
}

// The least-squares line of position over plain value, and how far the
// farthest boundary lies from it.
struct Line
{
  double meanPlain, meanPosition, slope, worst;
  double At(double plain) const { return meanPosition + slope * (plain - meanPlain); }
};

Line FittedLine(const std::vector<Boundary>& boundaries)
{
  double n = double(boundaries.size());
  Line line{0, 0, 0, 0};
  for (const Boundary& b : boundaries)
  {
    line.meanPlain += b.plain / n;
    line.meanPosition += b.position / n;
  }
  double products = 0, squares = 0;
  for (const Boundary& b : boundaries)
  {
    products += (b.plain - line.meanPlain) * (b.position - line.meanPosition);
    squares += (b.plain - line.meanPlain) * (b.plain - line.meanPlain);
  }
  line.slope = products / squares;
  for (const Boundary& b : boundaries)
    line.worst = std::max(line.worst, std::fabs(b.position - line.At(b.plain)));
  return line;
}

// The position at plain on the parabola through the three boundaries nearest
// it (the line through two when there are only two).
double CurvedPosition(const std::vector<Boundary>& boundaries, double plain)
{
  auto above = std::lower_bound(boundaries.begin(), boundaries.end(), plain,
                                [](const Boundary& b, double p) { return b.plain < p; });
  std::size_t count = std::min<std::size_t>(3, boundaries.size());
  std::size_t first = std::size_t(above - boundaries.begin());
  first = std::min(first > 0 ? first - 1 : 0, boundaries.size() - count);
  if (first > 0 && std::fabs(boundaries[first - 1].plain - plain) <
                       std::fabs(boundaries[first + count - 1].plain - plain))
    --first;
  double position = 0;
  for (std::size_t i = first; i < first + count; ++i)
  {
    double weight = 1;
    for (std::size_t j = first; j < first + count; ++j)
    {
      if (j != i)
        weight *= (plain - boundaries[j].plain) / (boundaries[i].plain - boundaries[j].plain);
    }
    position += weight * boundaries[i].position;
  }
  return position;
}

} // namespace

int ParameterSearch::FindParameter(const std::string& name)
{
  int count = plugin.ParameterCount();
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
  if (index < 0 || index >= plugin.ParameterCount()) return std::nullopt;
  double original = plugin.NormalizedValue(index);
  std::string label = plugin.ParameterLabel(index);
  std::vector<Step> steps = Sweep(index, 0.0, 1.0);
  std::vector<Run> runs = RunsOf(steps);
  std::optional<float> found = runs.size() <= kMaxSteps
                                   ? SteppedValue(steps, runs, text, label)
                                   : ContinuousValue(index, steps, text, label);
  plugin.SetNormalizedValue(index, original);
  return found;
}

std::string ParameterSearch::Accepted(int index)
{
  if (index < 0 || index >= plugin.ParameterCount()) return "nothing";
  double original = plugin.NormalizedValue(index);
  std::string label = plugin.ParameterLabel(index);
  std::vector<Step> steps = Sweep(index, 0.0, 1.0);
  plugin.SetNormalizedValue(index, original);
  std::vector<Run> runs = RunsOf(steps);
  if (runs.size() <= kMaxSteps)
  {
    std::string texts;
    for (const Run& run : runs) texts += steps[run.first].display + ", ";
    return "one of " + texts + "or #1 to #" + std::to_string(runs.size());
  }
  std::optional<std::pair<double, double>> range = DisplayedRange(steps);
  if (!range) return "one of the texts it displays";
  std::string unit = UnitOf(steps, label);
  return "a number from " + Number(range->first) + " to " + Number(range->second) +
         (unit.empty() ? "" : " " + unit);
}

ParameterSearch::Step ParameterSearch::Shown(int index, float value)
{
  plugin.SetNormalizedValue(index, value);
  return Step{value, plugin.ParameterDisplay(index)};
}

std::vector<Step> ParameterSearch::Sweep(int index, double from, double to)
{
  std::vector<Step> steps;
  steps.reserve(kSweepSteps + 1);
  for (int k = 0; k <= kSweepSteps; ++k)
    steps.push_back(
        Shown(index, float(std::clamp(from + (to - from) * k / kSweepSteps, 0.0, 1.0))));
  return steps;
}

std::vector<Boundary> ParameterSearch::Boundaries(int index, const std::vector<Step>& steps)
{
  std::vector<Boundary> boundaries;
  for (std::size_t i = 1; i < steps.size(); ++i)
  {
    if (steps[i].display == steps[i - 1].display) continue;
    Step below = steps[i - 1], above = steps[i];
    for (std::uint32_t low = BitsOf(below.value), high = BitsOf(above.value); high - low > 1;)
    {
      std::uint32_t middle = low + (high - low) / 2;
      Step step = Shown(index, FloatOf(middle));
      if (step.display == below.display)
      {
        low = middle;
        below = step;
      }
      else
      {
        high = middle;
        above = step;
      }
    }
    std::optional<Quantity> low = QuantityIn(below.display);
    std::optional<Quantity> high = QuantityIn(above.display);
    if (low && high)
      boundaries.push_back(Boundary{(double(below.value) + double(above.value)) / 2,
                                    (low->number + high->number) / 2});
  }
  return boundaries;
}

std::optional<float> ParameterSearch::MappedValue(int index, const std::vector<Step>& steps,
                                                  double plain)
{
  std::optional<std::vector<Boundary>> boundaries = Ordered(Boundaries(index, steps));
  if (!boundaries || boundaries->size() < 2) return NearestNumber(index, steps, plain);
  Line line = FittedLine(*boundaries);
  if (line.worst > kLinearTolerance)
    return float(std::clamp(CurvedPosition(*boundaries, plain), 0.0, 1.0));
  // A line that meets the numbers shown at the ends of the range runs from
  // the one to the other, and gives every value exactly.
  std::optional<Quantity> first = QuantityIn(steps.front().display);
  std::optional<Quantity> last = QuantityIn(steps.back().display);
  if (first && last && std::fabs(line.At(first->number)) <= kLinearTolerance &&
      std::fabs(line.At(last->number) - 1) <= kLinearTolerance)
    return float(std::clamp((plain - first->number) / (last->number - first->number), 0.0, 1.0));
  return float(std::clamp(line.At(plain), 0.0, 1.0));
}

std::optional<float> ParameterSearch::SteppedValue(const std::vector<Step>& steps,
                                                   const std::vector<Run>& runs,
                                                   const std::string& text,
                                                   const std::string& label)
{
  if (std::optional<std::size_t> number = StepNumber(text))
  {
    if (*number < 1 || *number > runs.size()) return std::nullopt;
    return ChosenValue(steps, runs[*number - 1]);
  }
  for (const Run& run : runs)
  {
    if (Names(text, steps[run.first].display, label)) return ChosenValue(steps, run);
  }
  return std::nullopt;
}

std::optional<float> ParameterSearch::ContinuousValue(int index, const std::vector<Step>& steps,
                                                      const std::string& text,
                                                      const std::string& label)
{
  std::optional<Quantity> wanted = QuantityIn(text);
  if (!wanted)
  {
    // A text such as "Off" that the parameter shows at one end of its range.
    std::vector<bool> fits;
    for (const Step& step : steps) fits.push_back(Folded(step.display) == Folded(text));
    std::optional<Run> run = FirstRunWhere(fits);
    if (!run) return std::nullopt;
    return ChosenValue(steps, *run);
  }
  if (!wanted->unit.empty() && Folded(wanted->unit) != Folded(UnitOf(steps, label)))
    return std::nullopt;
  std::optional<std::pair<double, double>> range = DisplayedRange(steps);
  if (!range || wanted->number < range->first || wanted->number > range->second)
    return std::nullopt;
  return MappedValue(index, steps, wanted->number);
}

std::optional<float> ParameterSearch::NearestNumber(int index, const std::vector<Step>& coarse,
                                                    double target)
{
  std::optional<Run> run = FirstRunWhere(Nearest(coarse, target));
  if (!run) return std::nullopt;
  // Sweep again from the step before the best run to the step after it.
  double from = coarse[run->first > 0 ? run->first - 1 : 0].value;
  double to = coarse[std::min(run->last + 1, coarse.size() - 1)].value;
  std::vector<Step> fine = Sweep(index, from, to);
  std::optional<Run> best = FirstRunWhere(Nearest(fine, target));
  if (!best) return std::nullopt;
  return ChosenValue(fine, *best);
}

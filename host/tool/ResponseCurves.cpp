#include "host/tool/ResponseCurves.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int kWidth = 960;
constexpr int kMagnitudeHeight = 540;
constexpr int kPhaseHeight = 250;
constexpr double kLeft = 72, kRight = 24, kTop = 48, kBottom = 56;
// Below this a curve leaves the plot: deep stop bands would squash the rest.
constexpr double kDeepestSpan = 96;
constexpr const char* kFont = "DejaVu Sans";

// Distinct for the eye, also for the common colour blindnesses.
constexpr double kColours[][3] = {
    {0.12, 0.47, 0.71}, {1.00, 0.50, 0.05}, {0.17, 0.63, 0.17}, {0.84, 0.15, 0.16},
    {0.58, 0.40, 0.74}, {0.55, 0.34, 0.29}, {0.89, 0.47, 0.76}, {0.50, 0.50, 0.50},
};

double Decibels(std::complex<double> value)
{
  return 20 * std::log10(std::max(std::abs(value), 1e-12));
}

double Degrees(std::complex<double> value)
{
  return std::arg(value) * 180 / kPi;
}

std::string Number(const char* format, double value)
{
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

// A quoted field, its quotes doubled.
std::string CsvField(const std::string& text)
{
  std::string field = "\"";
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

bool EndsWith(const std::string& text, const std::string& ending)
{
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// One plot area: a log frequency axis across, a linear one up.
struct Panel
{
  double left, top, width, height;
  double low, high, step; // the vertical range and its grid
  const char* unit;

  double X(double frequency) const
  {
    return left + width * std::log10(frequency / ResponseCurves::kLowest) /
                      std::log10(ResponseCurves::kHighest / ResponseCurves::kLowest);
  }
  double Y(double value) const { return top + height * (high - value) / (high - low); }
};

// A grid step that gives five to sixteen lines.
double GridStep(double span)
{
  if (span <= 24) return 3;
  if (span <= 48) return 6;
  return 12;
}

Panel MagnitudePanel(const ResponseCurves& curves)
{
  double lowest = 0, highest = 0;
  for (const ResponseCurve& curve : curves.curves)
  {
    for (std::complex<double> value : curve.response)
    {
      lowest = std::min(lowest, Decibels(value));
      highest = std::max(highest, Decibels(value));
    }
  }
  lowest = std::max(lowest, highest - kDeepestSpan);
  double step = GridStep(highest - lowest + 2);
  double low = std::floor((lowest - 1) / step) * step;
  double high = std::ceil((highest + 1) / step) * step;
  return Panel{kLeft, kTop, kWidth - kLeft - kRight, kMagnitudeHeight - kTop - kBottom, low, high,
               step,  "dB"};
}

Panel PhasePanel()
{
  double top = kMagnitudeHeight - kBottom + 40;
  return Panel{kLeft, top,      kWidth - kLeft - kRight, kPhaseHeight - 40 - kBottom / 2, -180, 180,
               90,    "degrees"};
}

void Text(cairo_t* cr, const std::string& text, double x, double y, double size, double alignX,
          bool bold = false)
{
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - alignX * extents.x_advance, y);
  cairo_show_text(cr, text.c_str());
}

std::string FrequencyText(double frequency)
{
  return frequency >= 1000 ? Number("%gk", frequency / 1000) : Number("%g", frequency);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1)
{
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void FrequencyGrid(cairo_t* cr, const Panel& panel)
{
  for (double decade = 10; decade <= ResponseCurves::kHighest; decade *= 10)
  {
    for (int digit = 1; digit <= 9; ++digit)
    {
      double frequency = decade * digit;
      if (frequency < ResponseCurves::kLowest || frequency > ResponseCurves::kHighest) continue;
      bool major = digit == 1 || digit == 2 || digit == 5;
      double shade = major ? 0.75 : 0.9;
      cairo_set_source_rgb(cr, shade, shade, shade);
      double x = panel.X(frequency);
      Line(cr, x, panel.top, x, panel.top + panel.height);
      if (!major) continue;
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      Text(cr, FrequencyText(frequency), x, panel.top + panel.height + 16, 12, 0.5);
    }
  }
}

void LevelGrid(cairo_t* cr, const Panel& panel)
{
  for (double value = panel.low; value <= panel.high + 1e-9; value += panel.step)
  {
    double shade = value == 0 ? 0.45 : 0.8;
    cairo_set_source_rgb(cr, shade, shade, shade);
    double y = panel.Y(value);
    Line(cr, panel.left, y, panel.left + panel.width, y);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    Text(cr, Number(value > 0 ? "+%g" : "%g", value), panel.left - 8, y + 4, 12, 1.0);
  }
  Text(cr, panel.unit, panel.left - 8, panel.top - 10, 12, 1.0);
}

void Frame(cairo_t* cr, const Panel& panel)
{
  cairo_set_line_width(cr, 1);
  FrequencyGrid(cr, panel);
  LevelGrid(cr, panel);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_rectangle(cr, panel.left, panel.top, panel.width, panel.height);
  cairo_stroke(cr);
}

void SetColour(cairo_t* cr, std::size_t index)
{
  const double* colour = kColours[index % (sizeof(kColours) / sizeof(kColours[0]))];
  cairo_set_source_rgb(cr, colour[0], colour[1], colour[2]);
}

// The curve of value(response) across the panel; the wrapped phase breaks
// where it jumps by half a turn rather than drawing a line across.
template <typename Value>
void Curve(cairo_t* cr, const Panel& panel, const ResponseCurves& curves, std::size_t index,
           Value value, double breakAt)
{
  cairo_save(cr);
  cairo_rectangle(cr, panel.left, panel.top, panel.width, panel.height);
  cairo_clip(cr);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, index);
  const std::vector<std::complex<double>>& response = curves.curves[index].response;
  for (std::size_t i = 0; i < response.size(); ++i)
  {
    double v = value(response[i]);
    bool jump = i > 0 && std::fabs(v - value(response[i - 1])) > breakAt;
    if (i == 0 || jump)
      cairo_move_to(cr, panel.X(curves.frequencies[i]), panel.Y(v));
    else
      cairo_line_to(cr, panel.X(curves.frequencies[i]), panel.Y(v));
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Legend(cairo_t* cr, const Panel& panel, const ResponseCurves& curves)
{
  constexpr double kRow = 20, kSwatch = 28, kPad = 10;
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);
  double widest = 0;
  for (const ResponseCurve& curve : curves.curves)
  {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, curve.label.c_str(), &extents);
    widest = std::max(widest, extents.x_advance);
  }
  double width = kPad * 3 + kSwatch + widest;
  double height = kPad * 2 + kRow * double(curves.curves.size()) - 6;
  // The corner where the box hides the fewest points of the curves.
  double left = 0, top = 0;
  std::size_t fewest = SIZE_MAX;
  for (bool right : {true, false})
  {
    for (bool upper : {true, false})
    {
      double x = right ? panel.left + panel.width - width - 12 : panel.left + 12;
      double y = upper ? panel.top + 12 : panel.top + panel.height - height - 12;
      std::size_t hidden = 0;
      for (const ResponseCurve& curve : curves.curves)
      {
        for (std::size_t i = 0; i < curve.response.size(); ++i)
        {
          double px = panel.X(curves.frequencies[i]), py = panel.Y(Decibels(curve.response[i]));
          hidden += px >= x && px <= x + width && py >= y && py <= y + height;
        }
      }
      if (hidden < fewest)
      {
        fewest = hidden;
        left = x;
        top = y;
      }
    }
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.88);
  cairo_rectangle(cr, left, top, width, height);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (std::size_t i = 0; i < curves.curves.size(); ++i)
  {
    double y = top + kPad + kRow * double(i) + 7;
    SetColour(cr, i);
    cairo_set_line_width(cr, 3);
    Line(cr, left + kPad, y, left + kPad + kSwatch, y);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Text(cr, curves.curves[i].label, left + kPad * 2 + kSwatch, y + 5, 13, 0.0);
  }
}

void Draw(cairo_t* cr, const ResponseCurves& curves)
{
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  Text(cr, curves.title, kWidth / 2.0, 28, 16, 0.5, true);
  Panel magnitude = MagnitudePanel(curves);
  Frame(cr, magnitude);
  for (std::size_t i = 0; i < curves.curves.size(); ++i)
    Curve(cr, magnitude, curves, i, Decibels, 1e9);
  Panel last = magnitude;
  if (curves.phase)
  {
    last = PhasePanel();
    Frame(cr, last);
    for (std::size_t i = 0; i < curves.curves.size(); ++i) Curve(cr, last, curves, i, Degrees, 180);
  }
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  Text(cr, "Hz", last.left + last.width / 2, last.top + last.height + 36, 12, 0.5);
  if (!curves.curves.empty()) Legend(cr, magnitude, curves);
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

} // namespace

std::vector<double> ResponseCurves::Frequencies(int pointsPerOctave)
{
  int points = int(std::ceil(std::log2(kHighest / kLowest) * pointsPerOctave));
  std::vector<double> frequencies;
  for (int i = 0; i <= points; ++i)
    frequencies.push_back(kLowest * std::pow(kHighest / kLowest, double(i) / points));
  return frequencies;
}

std::string ResponseCurves::Csv() const
{
  std::string text = "frequency_hz";
  for (const ResponseCurve& curve : curves)
  {
    text += "," + CsvField(curve.label + " dB");
    if (phase) text += "," + CsvField(curve.label + " degrees");
  }
  text += '\n';
  for (std::size_t i = 0; i < frequencies.size(); ++i)
  {
    text += Number("%.3f", frequencies[i]);
    for (const ResponseCurve& curve : curves)
    {
      text += Number(",%.4f", Decibels(curve.response[i]));
      if (phase) text += Number(",%.3f", Degrees(curve.response[i]));
    }
    text += '\n';
  }
  return text;
}

bool ResponseCurves::PlotsTo(const std::string& path)
{
  return EndsWith(path, ".png") || EndsWith(path, ".svg");
}

bool ResponseCurves::TablesTo(const std::string& path)
{
  return EndsWith(path, ".csv");
}

bool ResponseCurves::Plot(const std::string& path, std::string& error) const
{
  int height = kMagnitudeHeight + (phase ? kPhaseHeight : 0);
  bool svg = EndsWith(path, ".svg");
  if (!svg && !EndsWith(path, ".png"))
  {
    error = "a plot is written as .png or .svg";
    return false;
  }
  Surface surface(svg ? cairo_svg_surface_create(path.c_str(), kWidth, height)
                      : cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, height),
                  cairo_surface_destroy);
  Context cr(cairo_create(surface.get()), cairo_destroy);
  Draw(cr.get(), *this);
  cr.reset();
  cairo_status_t status =
      svg ? (cairo_surface_finish(surface.get()), cairo_surface_status(surface.get()))
          : cairo_surface_write_to_png(surface.get(), path.c_str());
  surface.reset();
  // The font caches live as long as the process unless given back; a plot is
  // drawn once, so give them back and leave nothing for a leak checker.
  cairo_debug_reset_static_data();
  FcFini();
  if (status == CAIRO_STATUS_SUCCESS) return true;
  error = cairo_status_to_string(status);
  return false;
}

#include "editor/kit/KitShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

constexpr double kTwoPi = 6.283185307179586;

void Plot(const KitBitmap& destination, long long x, long long y, uint32_t colour,
          const KitBlend& blend, double coverage)
{
  if (x < 0 || y < 0 || x >= destination.width || y >= destination.height) return;
  uint32_t& pixel = destination.Row(static_cast<int>(y))[x];
  pixel = KitBlendPixel(pixel, colour, blend, static_cast<float>(coverage));
}

// The indexes from floor(low) to ceil(high) that lie in 0 .. size − 1, as [first, end).
std::pair<int, int> IndexRange(double low, double high, int size)
{
  const double first = std::fmax(std::floor(low), 0.0), end = std::fmin(std::ceil(high) + 1, size);
  return {static_cast<int>(first), static_cast<int>(std::fmax(end, first))};
}

// Clockwise sweep from `start` of `sweep` radians.
struct ArcRange
{
  double start;
  double sweep;

  bool Contains(double angle) const
  {
    if (sweep >= kTwoPi) return true;
    double fromStart = std::fmod(angle - start, kTwoPi);
    if (fromStart < 0) fromStart += kTwoPi;
    return fromStart <= sweep;
  }
};

// Every pixel whose distance from the centre is within half a pixel of the radius
// (antialiased: coverage 1 − |distance − radius|), and whose direction lies in the arc.
void DrawRing(const KitBitmap& destination, double centreX, double centreY, double radius,
              const ArcRange& arc, uint32_t colour, const KitBlend& blend, bool antialias)
{
  if (KitEffectiveWeight(blend) == 0.0f || !std::isfinite(centreX) || !std::isfinite(centreY) ||
      !std::isfinite(radius) || radius < 0)
  {
    return;
  }
  const auto [xFirst, xEnd] =
      IndexRange(centreX - radius - 1, centreX + radius + 1, destination.width);
  const auto [yFirst, yEnd] =
      IndexRange(centreY - radius - 1, centreY + radius + 1, destination.height);
  for (int y = yFirst; y < yEnd; ++y)
  {
    for (int x = xFirst; x < xEnd; ++x)
    {
      const double dx = x - centreX, dy = y - centreY;
      const double distance = std::sqrt(dx * dx + dy * dy);
      const double coverage =
          antialias ? 1 - std::fabs(distance - radius)
                    : (distance >= radius - 0.5 && distance < radius + 0.5 ? 1.0 : 0.0);
      // atan2(dx, −dy): 0 straight up, π/2 to the right (y grows downward).
      if (coverage > 0 && arc.Contains(std::atan2(dx, -dy)))
        Plot(destination, x, y, colour, blend, coverage);
    }
  }
}

} // namespace

void KitDrawLine(const KitBitmap& destination, int x1, int y1, int x2, int y2, uint32_t colour,
                 const KitBlend& blend, bool antialias)
{
  if (KitEffectiveWeight(blend) == 0.0f) return;
  // Walk the major axis (a) one pixel at a time; the minor coordinate (b) follows
  // the ideal line b1 + (a − a1)·(b2 − b1)/(a2 − a1).
  const bool steep =
      std::llabs(static_cast<long long>(y2) - y1) > std::llabs(static_cast<long long>(x2) - x1);
  long long a1 = steep ? y1 : x1, b1 = steep ? x1 : y1, a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
  if (a1 > a2)
  {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int majorSize = steep ? destination.height : destination.width;
  const long long first = std::max(a1, 0LL),
                  last = std::min(a2, static_cast<long long>(majorSize) - 1);
  const double slope = a2 == a1 ? 0.0 : static_cast<double>(b2 - b1) / static_cast<double>(a2 - a1);
  auto plot = [&](long long a, long long b, double coverage)
  {
    if (steep) std::swap(a, b);
    Plot(destination, a, b, colour, blend, coverage);
  };
  for (long long a = first; a <= last; ++a)
  {
    const double minor = static_cast<double>(a - a1) * slope;
    if (!antialias)
    {
      plot(a, b1 + static_cast<long long>(std::floor(minor + 0.5)), 1.0);
      continue;
    }
    // Wu: the two pixels around the ideal point share it by their distance.
    const double below = std::floor(minor), fraction = minor - below;
    plot(a, b1 + static_cast<long long>(below), 1 - fraction);
    if (fraction > 0) plot(a, b1 + static_cast<long long>(below) + 1, fraction);
  }
}

void KitDrawCircle(const KitBitmap& destination, float centreX, float centreY, float radius,
                   uint32_t colour, const KitBlend& blend, bool antialias)
{
  DrawRing(destination, centreX, centreY, radius, {0.0, kTwoPi}, colour, blend, antialias);
}

void KitDrawArc(const KitBitmap& destination, float centreX, float centreY, float radius,
                float startAngle, float endAngle, uint32_t colour, const KitBlend& blend,
                bool antialias)
{
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
  const double start = std::min(startAngle, endAngle), end = std::max(startAngle, endAngle);
  DrawRing(destination, centreX, centreY, radius, {start, end - start}, colour, blend, antialias);
}

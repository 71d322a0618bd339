#include "editor/kit/KitResample.h"

#include <cmath>

namespace
{

bool IsFinite(const KitRectF& rect)
{
  return std::isfinite(rect.left) && std::isfinite(rect.top) && std::isfinite(rect.right) &&
         std::isfinite(rect.bottom);
}

// The pixels a rectangle touches: [floor(left), ceil(right)) × [floor(top), ceil(bottom)),
// inside the bitmap.
KitRect TouchedPixels(const KitBitmap& bitmap, const KitRectF& rect)
{
  auto toIndex = [](double value, int size)
  { return static_cast<int>(std::fmin(std::fmax(value, 0.0), size)); };
  return bitmap.Clip({toIndex(std::floor(rect.left), bitmap.width),
                      toIndex(std::floor(rect.top), bitmap.height),
                      toIndex(std::ceil(rect.right), bitmap.width),
                      toIndex(std::ceil(rect.bottom), bitmap.height)});
}

bool IsInside(const KitRect& area, int x, int y)
{
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

// Bilinear interpolation of the four neighbours p00 (x0, y0), p10 (x0 + 1, y0),
// p01 (x0, y0 + 1), p11 (x0 + 1, y0 + 1) with weights wᵢ = (1 − fx)(1 − fy),
// fx(1 − fy), (1 − fx)fy, fx·fy. Alpha is straight, so colours are weighted by
// alpha as well (A = Σ wᵢaᵢ, C = Σ wᵢaᵢcᵢ / A): transparent neighbours lend no
// colour and edges keep their colour instead of darkening. Where all four are
// transparent the colours mix by wᵢ alone.
uint32_t Interpolate(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, double fx, double fy)
{
  const uint32_t words[4] = {p00, p10, p01, p11};
  double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  double alpha = 0;
  for (int i = 0; i < 4; ++i) alpha += weights[i] * static_cast<double>(words[i] >> 24);
  if (alpha > 0)
  {
    for (int i = 0; i < 4; ++i) weights[i] *= static_cast<double>(words[i] >> 24) / alpha;
  }
  auto round = [](double value) { return static_cast<uint32_t>(std::fmin(value + 0.5, 255.0)); };
  uint32_t result = round(alpha) << 24;
  for (int shift = 0; shift <= 16; shift += 8)
  {
    double sum = 0;
    for (int i = 0; i < 4; ++i) sum += weights[i] * static_cast<double>((words[i] >> shift) & 255u);
    result |= round(sum) << shift;
  }
  return result;
}

// Sample at (x, y) in pixel-index space with the coordinates held inside the area,
// so the edge pixels repeat.
uint32_t SampleClamped(const KitBitmap& source, const KitRect& area, double x, double y)
{
  x = std::fmin(std::fmax(x, area.left), area.right - 1);
  y = std::fmin(std::fmax(y, area.top), area.bottom - 1);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const int x1 = x0 + 1 < area.right ? x0 + 1 : x0, y1 = y0 + 1 < area.bottom ? y0 + 1 : y0;
  const uint32_t* row0 = source.Row(y0);
  const uint32_t* row1 = source.Row(y1);
  return Interpolate(row0[x0], row0[x1], row1[x0], row1[x1], x - x0, y - y0);
}

// Sample at (x, y) where neighbours outside the area are transparent black. False
// when all four neighbours are outside.
bool SampleBordered(const KitBitmap& source, const KitRect& area, double x, double y,
                    uint32_t& sample)
{
  if (!(x > area.left - 1 && x < area.right && y > area.top - 1 && y < area.bottom)) return false;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  auto pixel = [&](int px, int py) { return IsInside(area, px, py) ? source.Row(py)[px] : 0u; };
  sample = Interpolate(pixel(x0, y0), pixel(x0 + 1, y0), pixel(x0, y0 + 1), pixel(x0 + 1, y0 + 1),
                       x - x0, y - y0);
  return true;
}

// Maps a destination pixel's centre to the source point it shows, before rotation.
struct RectMapping
{
  double destinationLeft, destinationTop, sourceLeft, sourceTop, scaleX, scaleY;

  RectMapping(const KitRect& destination, const KitRectF& source)
    : destinationLeft(destination.left), destinationTop(destination.top), sourceLeft(source.left),
      sourceTop(source.top), scaleX(source.Width() / destination.Width()),
      scaleY(source.Height() / destination.Height())
  {
  }

  double SourceX(int x) const { return sourceLeft + (x + 0.5 - destinationLeft) * scaleX; }
  double SourceY(int y) const { return sourceTop + (y + 0.5 - destinationTop) * scaleY; }
};

bool CanResample(const KitRect& destinationRect, const KitRectF& sourceRect, const KitBlend& blend)
{
  return KitEffectiveWeight(blend) > 0.0f && !destinationRect.IsEmpty() && IsFinite(sourceRect);
}

} // namespace

void KitBlitScaled(const KitBitmap& destination, const KitBitmap& source,
                   const KitRect& destinationRect, const KitRectF& sourceRect,
                   const KitBlend& blend)
{
  if (!CanResample(destinationRect, sourceRect, blend)) return;
  const KitRect area = TouchedPixels(source, sourceRect);
  const KitRect target = destination.Clip(destinationRect);
  if (area.IsEmpty()) return;
  const RectMapping mapping(destinationRect, sourceRect);
  for (int y = target.top; y < target.bottom; ++y)
  {
    uint32_t* row = destination.Row(y);
    // A pixel centre at c in the source sits at index c − 0.5.
    const double sy = mapping.SourceY(y) - 0.5;
    for (int x = target.left; x < target.right; ++x)
    {
      row[x] =
          KitBlendPixel(row[x], SampleClamped(source, area, mapping.SourceX(x) - 0.5, sy), blend);
    }
  }
}

void KitBlitRotated(const KitBitmap& destination, const KitBitmap& source,
                    const KitRect& destinationRect, const KitRectF& sourceRect, float angle,
                    bool confineToSource, const KitBlend& blend, float centreOffsetX,
                    float centreOffsetY)
{
  if (!CanResample(destinationRect, sourceRect, blend) || !std::isfinite(angle) ||
      !std::isfinite(centreOffsetX) || !std::isfinite(centreOffsetY))
  {
    return;
  }
  const KitRect area = confineToSource ? TouchedPixels(source, sourceRect)
                                       : KitRect{0, 0, source.width, source.height};
  const KitRect target = destination.Clip(destinationRect);
  if (area.IsEmpty()) return;
  const RectMapping mapping(destinationRect, sourceRect);
  const double centreX = sourceRect.left + sourceRect.Width() / 2.0 + centreOffsetX;
  const double centreY = sourceRect.top + sourceRect.Height() / 2.0 + centreOffsetY;
  const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
  for (int y = target.top; y < target.bottom; ++y)
  {
    uint32_t* row = destination.Row(y);
    const double dy = mapping.SourceY(y) - centreY;
    for (int x = target.left; x < target.right; ++x)
    {
      const double dx = mapping.SourceX(x) - centreX;
      // The inverse rotation (by −angle, y pointing down) finds the source point
      // that lands on this pixel.
      const double sx = centreX + c * dx + s * dy - 0.5;
      const double sy = centreY - s * dx + c * dy - 0.5;
      uint32_t sample;
      if (SampleBordered(source, area, sx, sy, sample))
        row[x] = KitBlendPixel(row[x], sample, blend);
    }
  }
}

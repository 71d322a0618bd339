#include "editor/kit/KitDraw.h"

#include <algorithm>
#include <cstring>

namespace
{

// Coordinates are widened so that runs near the integer limits cannot overflow.
struct Span1D
{
  long long start;
  long long end;
};

Span1D ClipSpan(long long start, long long end, int size)
{
  return {std::max(start, 0LL), std::min(end, static_cast<long long>(size))};
}

// The common part of a source run and a destination run of one axis, as
// (destination start, source start, length).
struct ClippedRun
{
  int destination = 0;
  int source = 0;
  int length = 0;
};

ClippedRun ClipRun(long long destinationStart, long long sourceStart, long long sourceEnd,
                   int sourceSize, int destinationSize)
{
  Span1D source = ClipSpan(sourceStart, sourceEnd, sourceSize);
  destinationStart += source.start - sourceStart;
  Span1D destination =
      ClipSpan(destinationStart, destinationStart + (source.end - source.start), destinationSize);
  long long length = destination.end - destination.start;
  if (length <= 0) return {};
  return {static_cast<int>(destination.start),
          static_cast<int>(source.start + destination.start - destinationStart),
          static_cast<int>(length)};
}

} // namespace

void KitPutPixel(const KitBitmap& destination, int x, int y, uint32_t colour, const KitBlend& blend)
{
  if (!destination.Contains(x, y)) return;
  uint32_t& pixel = destination.Row(y)[x];
  pixel = KitBlendPixel(pixel, colour, blend);
}

uint32_t KitGetPixel(const KitBitmap& bitmap, int x, int y)
{
  return bitmap.Contains(x, y) ? bitmap.Row(y)[x] : 0u;
}

void KitFillRect(const KitBitmap& destination, const KitRect& rect, uint32_t colour,
                 const KitBlend& blend)
{
  if (KitEffectiveWeight(blend) == 0.0f) return;
  const KitRect area = destination.Clip(rect);
  const bool exact = KitIsExactCopy(blend);
  for (int y = area.top; y < area.bottom; ++y)
  {
    uint32_t* row = destination.Row(y);
    for (int x = area.left; x < area.right; ++x)
      row[x] = exact ? colour : KitBlendPixel(row[x], colour, blend);
  }
}

void KitClearMasked(const KitBitmap& destination, const KitRect& rect, uint32_t mask, uint32_t bits)
{
  const KitRect area = destination.Clip(rect);
  for (int y = area.top; y < area.bottom; ++y)
  {
    uint32_t* row = destination.Row(y);
    for (int x = area.left; x < area.right; ++x) row[x] = (row[x] & mask) | bits;
  }
}

void KitBlit(const KitBitmap& destination, const KitBitmap& source, int x, int y,
             const KitRect& sourceRect, const KitBlend& blend)
{
  if (KitEffectiveWeight(blend) == 0.0f) return;
  const ClippedRun columns =
      ClipRun(x, sourceRect.left, sourceRect.right, source.width, destination.width);
  const ClippedRun rows =
      ClipRun(y, sourceRect.top, sourceRect.bottom, source.height, destination.height);
  if (columns.length == 0 || rows.length == 0) return;

  const bool exact = KitIsExactCopy(blend);
  for (int row = 0; row < rows.length; ++row)
  {
    uint32_t* to = destination.Row(rows.destination + row) + columns.destination;
    const uint32_t* from = source.Row(rows.source + row) + columns.source;
    if (exact)
    {
      std::memcpy(to, from, static_cast<size_t>(columns.length) * sizeof(uint32_t));
      continue;
    }
    for (int column = 0; column < columns.length; ++column)
      to[column] = KitBlendPixel(to[column], from[column], blend);
  }
}

bool KitCopyBitmap(KitMemoryBitmap& destination, const KitBitmap& source)
{
  if (!destination.Resize(source.width, source.height)) return false;
  const KitBitmap to = destination.View();
  for (int y = 0; y < source.height; ++y)
  {
    std::memcpy(to.Row(y), source.Row(y), static_cast<size_t>(source.width) * sizeof(uint32_t));
  }
  return true;
}

#include "editor/ValueReadout.h"

#include "core/IParameter.h"
#include "editor/IColourARGB.h"
#include "editor/IGraphicsCore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

bool Holds(const IRect& outer, const IRect& inner)
{
  return inner.L >= outer.L && inner.T >= outer.T && inner.R <= outer.R && inner.B <= outer.B;
}

// The smallest rectangle holding both; an empty one adds nothing.
IRect Around(const IRect& a, const IRect& b)
{
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return IRect{std::min(a.L, b.L), std::min(a.T, b.T), std::max(a.R, b.R), std::max(a.B, b.B)};
}

// A fill clipped to the area being repainted, as bitmaps are.
void Fill(IGraphicsCore& graphics, uint32_t colour, const IRect& r)
{
  const IRect clipped = r.Intersect(graphics.RedrawRect());
  if (clipped.Width() > 0 && clipped.Height() > 0)
    graphics.FillRectangle(IColourARGB::FromPixel(colour), clipped, IBlendSpec{BlendReplace, 1.0f});
}

} // namespace

void ValueReadout::Compose(const IParameter& param, char* out, int outSize)
{
  char display[IParameter::kTextSize];
  param.FormatDisplay(param.Value(), false, display);
  const char* label = param.Label();
  std::snprintf(out, size_t(outSize), label[0] ? "%s %s" : "%s%s", display, label);
}

IRect ValueReadout::PlaceFor(const char* line, const IRect& area, const IRect& bounds,
                             int glyphWidth, int glyphHeight)
{
  const int width = glyphWidth * static_cast<int>(std::strlen(line)) + 2 * kPaddingX;
  const int height = glyphHeight + 2 * kPaddingY;
  int top = area.B + kGap;
  if (top + height > bounds.B) top = area.T - kGap - height;
  top = std::max(bounds.T, std::min(top, bounds.B - height));
  int left = (area.L + area.R) / 2 - width / 2;
  left = std::max(bounds.L, std::min(left, bounds.R - width));
  return IRect{left, top, left + width, top + height};
}

void ValueReadout::Show(const IParameter* param, const IRect& controlArea, const IRect& bounds)
{
  char line[kTextSize] = "";
  IRect next;
  if (param && HasGlyphs())
  {
    Compose(*param, line, kTextSize);
    next = PlaceFor(line, controlArea, bounds, glyphs.width, glyphs.FrameHeight());
  }
  if (next == place && std::strcmp(line, text) == 0) return;
  // A plate drawn before and not yet repainted away still has to go.
  uncovered = Around(uncovered, place);
  covered = next;
  place = next;
  std::memcpy(text, line, sizeof text);
}

void ValueReadout::Render(IGraphicsCore& graphics, const IRect& area)
{
  const IRect overlap = area.Intersect(place);
  if (overlap.Width() > 0 && overlap.Height() > 0) Draw(graphics);
  if (Holds(area, uncovered)) uncovered = IRect{};
  if (Holds(area, covered)) covered = IRect{};
}

void ValueReadout::Draw(IGraphicsCore& graphics) const
{
  Fill(graphics, kBorder, place);
  Fill(graphics, kPlate, IRect{place.L + 1, place.T + 1, place.R - 1, place.B - 1});
  const int glyphHeight = glyphs.FrameHeight();
  int x = place.L + kPaddingX;
  const int y = place.T + kPaddingY;
  for (const char* c = text; *c; ++c, x += glyphs.width)
  {
    const int glyph = static_cast<unsigned char>(*c) - kFirstGlyph;
    if (glyph < 0 || glyph >= kGlyphCount) continue;
    graphics.BlitBitmap(glyphs, IRect{x, y, x + glyphs.width, y + glyphHeight}, 0,
                        glyph * glyphHeight, IBlendSpec{BlendAlphaOver, 1.0f});
  }
}

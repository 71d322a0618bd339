#include "editor/PanelOverlay.h"

#include "editor/IColourARGB.h"
#include "editor/IGraphicsCore.h"

#include <algorithm>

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

} // namespace

void PanelOverlay::MoveTo(const IRect& next)
{
  // A plate drawn before and not yet repainted away still has to go.
  uncovered = Around(uncovered, place);
  covered = next;
  place = next;
}

void PanelOverlay::Render(IGraphicsCore& graphics, const IRect& area)
{
  const IRect overlap = area.Intersect(place);
  if (overlap.Width() > 0 && overlap.Height() > 0) Draw(graphics);
  if (Holds(area, uncovered)) uncovered = IRect{};
  if (Holds(area, covered)) covered = IRect{};
}

void PanelOverlay::Fill(IGraphicsCore& graphics, uint32_t colour, const IRect& r)
{
  const IRect clipped = r.Intersect(graphics.RedrawRect());
  if (clipped.Width() > 0 && clipped.Height() > 0)
    graphics.FillRectangle(IColourARGB::FromPixel(colour), clipped, IBlendSpec{BlendReplace, 1.0f});
}

void PanelOverlay::DrawPlate(IGraphicsCore& graphics, const IRect& r)
{
  Fill(graphics, kBorder, r);
  Fill(graphics, kPlate, IRect{r.L + 1, r.T + 1, r.R - 1, r.B - 1});
}

void PanelOverlay::DrawText(IGraphicsCore& graphics, const char* text, int x, int y) const
{
  const int height = GlyphHeight();
  for (const char* c = text; *c; ++c, x += glyphs.width)
  {
    const int glyph = static_cast<unsigned char>(*c) - kFirstGlyph;
    if (glyph < 0 || glyph >= kGlyphCount) continue;
    graphics.BlitBitmap(glyphs, IRect{x, y, x + glyphs.width, y + height}, 0, glyph * height,
                        IBlendSpec{BlendAlphaOver, 1.0f});
  }
}

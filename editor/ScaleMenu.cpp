#include "editor/ScaleMenu.h"

#include <algorithm>
#include <cstring>

void ScaleMenu::Open(int x, int y, double currentScale, const IRect& bounds)
{
  if (!HasGlyphs()) return;
  marked = 0;
  for (int i = 0; i < kChoiceCount; ++i)
    if (kScales[i] == currentScale) marked = i;
  const int width = GlyphWidth() * int(std::strlen(kTexts[0])) + 2 * kPaddingX;
  const int height = (GlyphHeight() + 2 * kPaddingY) * kChoiceCount;
  const int left = std::max(bounds.L, std::min(x, bounds.R - width));
  const int top = std::max(bounds.T, std::min(y, bounds.B - height));
  MoveTo(IRect{left, top, left + width, top + height});
}

void ScaleMenu::Close()
{
  if (IsShown()) MoveTo(IRect{});
}

IRect ScaleMenu::LineArea(int choice) const
{
  const IRect& p = Place();
  const int lineHeight = GlyphHeight() + 2 * kPaddingY;
  return IRect{p.L, p.T + choice * lineHeight, p.R, p.T + (choice + 1) * lineHeight};
}

double ScaleMenu::ScaleAt(int x, int y) const
{
  if (!IsShown()) return 0.0;
  for (int i = 0; i < kChoiceCount; ++i)
    if (LineArea(i).Contains(x, y)) return kScales[i];
  return 0.0;
}

void ScaleMenu::Draw(IGraphicsCore& graphics) const
{
  DrawPlate(graphics, Place());
  const IRect mark = LineArea(marked);
  Fill(graphics, kMarked, IRect{mark.L + 1, mark.T + 1, mark.R - 1, mark.B - 1});
  for (int i = 0; i < kChoiceCount; ++i)
    DrawText(graphics, kTexts[i], Place().L + kPaddingX, LineArea(i).T + kPaddingY);
}

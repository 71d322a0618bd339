#include "editor/ValueReadout.h"

#include "core/IParameter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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
    next = PlaceFor(line, controlArea, bounds, GlyphWidth(), GlyphHeight());
  }
  if (next == Place() && std::strcmp(line, text) == 0) return;
  MoveTo(next);
  std::memcpy(text, line, sizeof text);
}

void ValueReadout::Draw(IGraphicsCore& graphics) const
{
  DrawPlate(graphics, Place());
  DrawText(graphics, text, Place().L + kPaddingX, Place().T + kPaddingY);
}

#pragma once

#include "core/IRect.h"
#include "editor/IBitmapStrip.h"

class IGraphicsCore;
class IParameter;

// The small plate beside a control that shows its parameter's value as the
// host shows it: the display text, then the unit label. It draws over the
// panel with glyphs of its own (printable ASCII from the space on, one frame
// each) and tells the redraw pass where the panel must be repainted when it
// appears, changes or goes.
class ValueReadout
{
public:
  static constexpr int kFirstGlyph = 32;
  static constexpr int kGlyphCount = 95;
  // Between the plate's edge and its text: a one-pixel border, then space.
  static constexpr int kPaddingX = 4;
  static constexpr int kPaddingY = 2;
  // Between the control and the plate.
  static constexpr int kGap = 2;
  static constexpr uint32_t kBorder = 0xFF6A6D72;
  static constexpr uint32_t kPlate = 0xFF141516;

  // Without glyphs the readout never shows.
  void SetGlyphs(const IBitmapStrip& strip) { glyphs = strip; }
  bool HasGlyphs() const { return glyphs.bitmap != nullptr; }

  // Shows the parameter's current value beside the control's area, inside
  // the bounds; none hides the readout.
  void Show(const IParameter* param, const IRect& controlArea, const IRect& bounds);
  bool IsShown() const { return !place.IsEmpty(); }
  // The plate's place on the panel; empty while hidden.
  const IRect& Place() const { return place; }
  const char* Text() const { return text; }

  // Where the panel must be redrawn since the readout last changed: the
  // plate it showed before, and the one it shows now. Both empty when the
  // screen shows it as it stands.
  const IRect& Uncovered() const { return uncovered; }
  const IRect& Covered() const { return covered; }
  // At the end of a redraw pass over the area: draws the plate if the area
  // reaches it, and forgets what the area repainted.
  void Render(IGraphicsCore& graphics, const IRect& area);

  // The plate for a text beside a control's area: centred below it, above
  // it where the bounds end first, and moved only as far as it takes to
  // stay inside the bounds.
  static IRect PlaceFor(const char* text, const IRect& controlArea, const IRect& bounds,
                        int glyphWidth, int glyphHeight);
  // The display text and the label, a space between them when there is a label.
  static void Compose(const IParameter& param, char* out, int outSize);

private:
  void Draw(IGraphicsCore& graphics) const;

  static constexpr int kTextSize = 64;
  IBitmapStrip glyphs;
  IRect place;
  IRect uncovered;
  IRect covered;
  char text[kTextSize] = "";
};

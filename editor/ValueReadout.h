#pragma once

#include "editor/PanelOverlay.h"

class IParameter;

// The small plate beside a control that shows its parameter's value as the
// host shows it: the display text, then the unit label.
class ValueReadout : public PanelOverlay
{
public:
  // Between the plate's edge and its text: a one-pixel border, then space.
  static constexpr int kPaddingX = 4;
  static constexpr int kPaddingY = 2;
  // Between the control and the plate.
  static constexpr int kGap = 2;

  // Shows the parameter's current value beside the control's area, inside
  // the bounds; none hides the readout.
  void Show(const IParameter* param, const IRect& controlArea, const IRect& bounds);

  // The plate for a text beside a control's area: centred below it, above
  // it where the bounds end first, and moved only as far as it takes to
  // stay inside the bounds.
  static IRect PlaceFor(const char* text, const IRect& controlArea, const IRect& bounds,
                        int glyphWidth, int glyphHeight);

private:
  // The display text and the label, a space between them when there is a label.
  static void Compose(const IParameter& param, char* out, int outSize);
  void Draw(IGraphicsCore& graphics) const override;

  static constexpr int kTextSize = 64;
  char text[kTextSize] = "";
};

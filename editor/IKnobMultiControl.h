#pragma once

#include "editor/IKnobControl.h"

// A knob drawn from a strip of frames, one per position of its pointer.
class IKnobMultiControl : public IKnobControl
{
public:
  // The area is one frame of the strip with its top-left corner at (x, y).
  IKnobMultiControl(IPlugBase* owner, int x, int y, int param, const IBitmapStrip& frames,
                    KnobDirection dragDirection = KnobVertical);

  void HandleDrag(int x, int y, int dX, int dY, const IPointerState& state) override;
  void Render(IGraphicsCore& graphics) override;

  const IBitmapStrip& Strip() const { return strip; }

private:
  IBitmapStrip strip;
};

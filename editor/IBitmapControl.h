#pragma once

#include "editor/IControl.h"

// Shows the frame of its strip that belongs to the value.
class IBitmapControl : public IControl
{
public:
  // The area is one frame of the strip with its top-left corner at (x, y).
  IBitmapControl(IPlugBase* owner, int x, int y, int param, const IBitmapStrip& frames,
                 BlendKind blendKind = BlendAlphaOver);

  void Render(IGraphicsCore& graphics) override;

  const IBitmapStrip& Strip() const { return strip; }

protected:
  IBitmapStrip strip;
};

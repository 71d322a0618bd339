#pragma once

#include "editor/IBitmapControl.h"

// Steps its value through the strip's frames on each click, back to 0 after
// the last.
class ISwitchControl : public IBitmapControl
{
public:
  using IBitmapControl::IBitmapControl;

  void HandlePress(int x, int y, const IPointerState& state) override;
};

#pragma once

#include "editor/IKnobMultiControl.h"

#include <cstdint>

// A knob with a fixed number of positions (detents). While the user drags,
// the pointer follows the mouse within half a step of the selected position
// and moves the selection one step once it is half a step away; a release
// settles the parameter on the selected position.
class IDetentKnob : public IKnobMultiControl
{
public:
  // detents is at least 2.
  IDetentKnob(IPlugBase* owner, int x, int y, int param, int detentCount,
              const IBitmapStrip& frames);

  void HandleRelease(int x, int y, const IPointerState& state) override;
  void HandleDrag(int x, int y, int dX, int dY, const IPointerState& state) override;
  void HandleWheel(int x, int y, const IPointerState& state, int notches) override;
  void Render(IGraphicsCore& graphics) override;

  int Detents() const { return detents; }
  double DetentValue() const { return detentValue; }
  double DragValue() const { return dragValue; }

private:
  void ChoosePosition();
  void SettleOneStep();

  int32_t detents;
  double detentValue;
  double detentStep;
  double halfDetentStep;
  double dragValue;
  bool firstRender = true;
  IBitmapStrip detentStrip;
};

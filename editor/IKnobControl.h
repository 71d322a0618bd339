#pragma once

#include "editor/IControl.h"

enum KnobDirection : int32_t
{
  KnobVertical = 0,
  KnobHorizontal = 1
};

// A control turned by dragging: which way the mouse moves it and how far.
class IKnobControl : public IControl
{
public:
  static constexpr double kDefaultGearing = 4.0;

  IKnobControl(IPlugBase* owner, const IRect& bounds, int param,
               KnobDirection dragDirection = KnobVertical, double dragGearing = kDefaultGearing);

  KnobDirection Direction() const { return direction; }
  double Gearing() const { return gearing; }

protected:
  // The value change of a drag step: moving up or right raises the value, a
  // full sweep takes the control's size times the gearing, ten times as much
  // with shift or control held.
  double DragDelta(int dX, int dY, const IPointerState& state) const;

private:
  KnobDirection direction;
  double gearing;
};

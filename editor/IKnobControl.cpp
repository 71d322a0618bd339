#include "editor/IKnobControl.h"

namespace
{
constexpr double kFineGearingFactor = 10.0;
} // namespace

IKnobControl::IKnobControl(IPlugBase* owner, const IRect& bounds, int param,
                           KnobDirection dragDirection, double dragGearing)
  : IControl(owner, bounds, param), direction(dragDirection), gearing(dragGearing)
{
}

double IKnobControl::DragDelta(int dX, int dY, const IPointerState& state) const
{
  const double g = state.shiftKey || state.controlKey ? gearing * kFineGearingFactor : gearing;
  const IRect& r = Area();
  if (direction == KnobVertical) return static_cast<double>(dY) / (r.T - r.B) / g;
  return static_cast<double>(dX) / (r.R - r.L) / g;
}

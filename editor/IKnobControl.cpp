#include "editor/IKnobControl.h"

namespace
{
constexpr double kFineGearingFactor = 10.0;
} // namespace

IKnobControl::IKnobControl(IPlugBase* plugin, const IRect& area, int paramIndex,
                           KnobDirection direction, double gearing)
  : IControl(plugin, area, paramIndex), direction(direction), gearing(gearing)
{
}

double IKnobControl::DragDelta(int dX, int dY, const IPointerState& state) const
{
  const double g = state.shiftKey || state.controlKey ? gearing * kFineGearingFactor : gearing;
  const IRect& r = Area();
  if (direction == KnobVertical) return static_cast<double>(dY) / (r.T - r.B) / g;
  return static_cast<double>(dX) / (r.R - r.L) / g;
}

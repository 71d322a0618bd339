#include "editor/ISwitchControl.h"

namespace
{
// Room for the rounding of repeated steps of 1 / (frames - 1).
constexpr double kLastStepLimit = 1.001;
} // namespace

void ISwitchControl::HandlePress(int, int, const IPointerState& state)
{
  if (state.rightButton)
  {
    AskForValue();
  }
  else
  {
    SetValue(Value() + (strip.frameCount > 1 ? 1.0 / (strip.frameCount - 1) : 1.0));
  }
  if (!(Value() <= kLastStepLimit)) SetValue(0.0);
  MarkDirty(true);
}

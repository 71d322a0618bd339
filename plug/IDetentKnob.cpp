#include "plug/IDetentKnob.h"

#include <cmath>

namespace
{
// A value this far from the pointer came from outside (host, preset, double
// click) rather than from the knob's own gestures.
constexpr double kOutsideChangeSteps = 0.9;
} // namespace

IDetentKnob::IDetentKnob(IPlugBase* owner, int x, int y, int param, int detentCount,
                         const IBitmapStrip& frames)
  : IKnobMultiControl(owner, x, y, param, frames), detents(detentCount), detentValue(Value()),
    detentStep(1.0 / (detentCount - 1)), halfDetentStep(detentStep * 0.5), dragValue(Value()),
    detentStrip(frames)
{
  RequestRedraw();
}

void IDetentKnob::HandleRelease(int, int, const IPointerState&)
{
  dragValue = detentValue;
  SetValue(detentValue);
  MarkDirty(true);
}

void IDetentKnob::HandleDrag(int x, int y, int dX, int dY, const IPointerState& state)
{
  const double old = Value();
  IKnobMultiControl::HandleDrag(x, y, dX, dY, state);
  dragValue += Value() - old;
}

void IDetentKnob::HandleWheel(int x, int y, const IPointerState& state, int notches)
{
  const double old = Value();
  IKnobMultiControl::HandleWheel(x, y, state, notches);
  dragValue += Value() - old;
}

void IDetentKnob::Render(IGraphicsCore& graphics)
{
  ChoosePosition();
  DrawFrame(graphics, detentStrip, dragValue);
}

void IDetentKnob::ChoosePosition()
{
  const double v = Value();
  if (firstRender)
  {
    firstRender = false;
    dragValue = detentValue = v;
    RequestRedraw();
  }
  else if (std::fabs(v - dragValue) >= kOutsideChangeSteps * detentStep)
  {
    dragValue = detentValue = v;
    MarkDirty(true);
    RequestRedraw();
  }
  else if (std::fabs(dragValue - detentValue) >= halfDetentStep)
  {
    SettleOneStep();
  }
}

void IDetentKnob::SettleOneStep()
{
  detentValue += detentValue >= dragValue ? -detentStep : detentStep;
  dragValue = detentValue;
  SetValue(detentValue);
  RequestRedraw();
}

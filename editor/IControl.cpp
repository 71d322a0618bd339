#include "editor/IControl.h"

#include "editor/IGraphicsCore.h"
#include "core/IPlugBase.h"

#include <cmath>

namespace
{
constexpr double kWheelStep = 0.01;
constexpr double kFineWheelStep = 0.001;
constexpr float kGreyedWeight = 0.25f;
} // namespace

IControl::IControl(IPlugBase* owner, const IRect& bounds, int param, BlendKind blendKind)
  : plugin(owner), area(bounds), hitArea(bounds), paramIndex(param), blend{blendKind, 1.0f}
{
}

void IControl::HandlePress(int, int, const IPointerState& state)
{
  if (state.rightButton) AskForValue();
}

void IControl::HandleRelease(int, int, const IPointerState&) {}

void IControl::HandleDrag(int, int, int, int, const IPointerState&) {}

void IControl::HandleDoubleClick(int, int, const IPointerState&)
{
  const double restored = defaultValue.load();
  if (restored < 0.0) return;
  value.store(restored);
  MarkDirty(true);
}

void IControl::HandleWheel(int, int, const IPointerState& state, int notches)
{
  const double step = state.shiftKey || state.controlKey ? kFineWheelStep : kWheelStep;
  value.store(value.load() + notches * step);
  MarkDirty(true);
}

bool IControl::HandleKey(int, int, int)
{
  return false;
}

void IControl::HandleHover(int, int, const IPointerState&) {}

void IControl::HandleLeave() {}

void IControl::AcceptParamValue(double v)
{
  if (defaultValue.load() < 0.0)
  {
    defaultValue.store(v);
  }
  else if (v == value.load())
  {
    return;
  }
  value.store(v);
  // Raised before dirty, so that a MarkClean running meanwhile on the
  // window's thread cannot leave the new value undrawn.
  redrawRequested.store(true);
  MarkDirty(false);
}

void IControl::SetHidden(bool hide)
{
  hidden = hide;
  redrawRequested.store(true);
  MarkDirty(false);
}

void IControl::SetGreyed(bool grey)
{
  greyed = grey;
  blend.weight = grey ? kGreyedWeight : 1.0f;
  MarkDirty(false);
}

bool IControl::HitTest(int x, int y) const
{
  return hitArea.Contains(x, y);
}

void IControl::MarkDirty(bool push)
{
  double v = value.load();
  if (std::isnan(v) || v < clampLow) v = clampLow;
  if (v > clampHigh) v = clampHigh;
  value.store(v);
  dirty.store(true);
  if (push && plugin && paramIndex >= 0) plugin->SetParameterFromGUI(paramIndex, v);
}

void IControl::MarkClean()
{
  dirty.store(redrawRequested.exchange(false));
  // A request raised by another thread after the exchange must not be lost
  // behind the store above.
  if (redrawRequested.load()) dirty.store(true);
}

bool IControl::NeedsRedraw() const
{
  return dirty.load();
}

void IControl::DrawFrame(IGraphicsCore& graphics, const IBitmapStrip& strip, double position) const
{
  graphics.BlitBitmap(strip, area, 0, strip.FrameTopRow(position), blend);
}

void IControl::AskForValue()
{
  if (!plugin || paramIndex < 0) return;
  if (editor) editor->PromptForValue(this, plugin->Parameter(paramIndex));
  redrawRequested.store(true);
}

#include "editor/IKnobMultiControl.h"

IKnobMultiControl::IKnobMultiControl(IPlugBase* plugin, int x, int y, int paramIndex,
                                     const IBitmapStrip& strip, KnobDirection direction)
  : IKnobControl(plugin, strip.FrameArea(x, y), paramIndex, direction), strip(strip)
{
}

void IKnobMultiControl::HandleDrag(int, int, int dX, int dY, const IPointerState& state)
{
  SetValue(Value() + DragDelta(dX, dY, state));
  MarkDirty(true);
}

void IKnobMultiControl::Render(IGraphicsCore& graphics)
{
  DrawFrame(graphics, strip, Value());
}

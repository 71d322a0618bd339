#include "editor/IKnobMultiControl.h"

IKnobMultiControl::IKnobMultiControl(IPlugBase* owner, int x, int y, int param,
                                     const IBitmapStrip& frames, KnobDirection dragDirection)
  : IKnobControl(owner, frames.FrameArea(x, y), param, dragDirection), strip(frames)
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

#include "editor/IBitmapControl.h"

IBitmapControl::IBitmapControl(IPlugBase* owner, int x, int y, int param,
                               const IBitmapStrip& frames, BlendKind blendKind)
  : IControl(owner, frames.FrameArea(x, y), param, blendKind), strip(frames)
{
}

void IBitmapControl::Render(IGraphicsCore& graphics)
{
  DrawFrame(graphics, strip, Value());
}

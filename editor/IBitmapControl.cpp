#include "editor/IBitmapControl.h"

IBitmapControl::IBitmapControl(IPlugBase* plugin, int x, int y, int paramIndex,
                               const IBitmapStrip& strip, BlendKind blendKind)
  : IControl(plugin, strip.FrameArea(x, y), paramIndex, blendKind), strip(strip)
{
}

void IBitmapControl::Render(IGraphicsCore& graphics)
{
  DrawFrame(graphics, strip, Value());
}

#include "tests/graphics/PanelStrips.h"

#include "editor/IBitmapControl.h"
#include "editor/IGraphicsLice.h"
#include "editor/IKnobMultiControl.h"

std::vector<IBitmapStrip> PanelStrips(IGraphicsLice& graphics)
{
  std::vector<IBitmapStrip> strips;
  for (int i = 0; i < graphics.ControlCount(); ++i)
  {
    if (auto* knob = dynamic_cast<IKnobMultiControl*>(graphics.Control(i)))
      strips.push_back(knob->Strip());
    else if (auto* bitmap = dynamic_cast<IBitmapControl*>(graphics.Control(i)))
      strips.push_back(bitmap->Strip());
  }
  return strips;
}

#pragma once

#include "editor/IGraphicsLice.h"

// The editor where there is no window layer: the panel is built from the
// module's bitmaps, keeps its values and renders into the back buffer, but no
// window can be opened and nothing is asked of the user.
class IGraphicsHeadless final : public IGraphicsLice
{
public:
  IGraphicsHeadless(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond,
                    void* module)
    : IGraphicsLice(owner, panelWidth, panelHeight, framesPerSecond, module)
  {
  }
};

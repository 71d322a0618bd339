#pragma once

#include "editor/IBitmapStrip.h"

#include <vector>

class IGraphicsLice;

// The strips the panel's controls draw from, in control order: the
// background, the knobs, the switch.
std::vector<IBitmapStrip> PanelStrips(IGraphicsLice& graphics);

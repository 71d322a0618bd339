#pragma once

#include "editor/kit/KitBitmap.h"
#include "editor/kit/KitBlend.h"

// Outlines one pixel wide, blended with the colour. Pixel (x, y) stands at the
// point (x, y). Antialiased outlines spread each point over its two (line) or
// nearest (circle) pixels by distance; the coverage scales the blend's weight.

// From (x1, y1) to (x2, y2), both ends included.
void KitDrawLine(const KitBitmap& destination, int x1, int y1, int x2, int y2, uint32_t colour,
                 const KitBlend& blend, bool antialias);

void KitDrawCircle(const KitBitmap& destination, float centreX, float centreY, float radius,
                   uint32_t colour, const KitBlend& blend, bool antialias);

// Angles in radians, 0 pointing up and growing clockwise on screen, like a knob's
// pointer; the arc runs clockwise from the smaller angle to the larger, and a
// sweep of 2π or more is the whole circle.
void KitDrawArc(const KitBitmap& destination, float centreX, float centreY, float radius,
                float startAngle, float endAngle, uint32_t colour, const KitBlend& blend,
                bool antialias);

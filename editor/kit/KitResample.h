#pragma once

#include "editor/kit/KitBitmap.h"
#include "editor/kit/KitBlend.h"

// Resampling blits with bilinear filtering. The destination rectangle is mapped
// onto the source rectangle; pixel centres are sampled, so equal sizes at integer
// positions reproduce the source pixels exactly. Both clip to the destination.

// Samples beyond the edge of the source rectangle repeat its edge pixels.
void KitBlitScaled(const KitBitmap& destination, const KitBitmap& source,
                   const KitRect& destinationRect, const KitRectF& sourceRect,
                   const KitBlend& blend);

// The source rectangle, rotated clockwise on screen by `angle` radians about its
// centre moved by (centreOffsetX, centreOffsetY) source pixels. Samples are taken
// from the whole source, or only from the source rectangle when `confineToSource`;
// outside that they are transparent black, and destination pixels whose sample
// lies wholly outside are left alone.
void KitBlitRotated(const KitBitmap& destination, const KitBitmap& source,
                    const KitRect& destinationRect, const KitRectF& sourceRect, float angle,
                    bool confineToSource, const KitBlend& blend, float centreOffsetX,
                    float centreOffsetY);

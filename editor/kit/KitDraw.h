#pragma once

#include "editor/kit/KitBitmap.h"
#include "editor/kit/KitBlend.h"
#include "editor/kit/KitMemoryBitmap.h"

// Pixel-level operations. Everything clips to the bitmaps it touches; source and
// destination are distinct bitmaps.

// Blends one pixel; a point outside the bitmap changes nothing.
void KitPutPixel(const KitBitmap& destination, int x, int y, uint32_t colour,
                 const KitBlend& blend);

// The pixel word, or 0 outside the bitmap.
uint32_t KitGetPixel(const KitBitmap& bitmap, int x, int y);

void KitFillRect(const KitBitmap& destination, const KitRect& rect, uint32_t colour,
                 const KitBlend& blend);

// Every pixel of the rectangle becomes (pixel & mask) | bits.
void KitClearMasked(const KitBitmap& destination, const KitRect& rect, uint32_t mask,
                    uint32_t bits);

// Blends the source rectangle into the destination with its top-left corner at
// (x, y). The source rectangle is clipped to the source, then the result to the
// destination. A plain copy at weight 1 without source alpha copies the words exactly.
void KitBlit(const KitBitmap& destination, const KitBitmap& source, int x, int y,
             const KitRect& sourceRect, const KitBlend& blend);

// The destination takes the source's size and an exact copy of its pixels.
// False (destination 0 × 0) when the memory can't be had.
bool KitCopyBitmap(KitMemoryBitmap& destination, const KitBitmap& source);

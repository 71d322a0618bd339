#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The equalizer's panel at rest drawn at twice its size by the test itself
// from the twin artwork (the "@2x" files) as libpng reads it: the background
// with each control's frame for its default value blended over it, in words
// (A << 24) | (R << 16) | (G << 8) | B, 1328 × 430, rows from the top. Empty
// when the artwork cannot be read.
std::vector<uint32_t> TwiceArtworkAtRest(const std::string& artworkFolder);

// Whether the pixel of the twice-size panel lies where a knob's alpha blends
// it with the background, so that an editor's own rounding may differ by 1.
bool TwiceArtworkBlends(int x, int y);

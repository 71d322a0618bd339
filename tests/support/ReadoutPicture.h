#pragma once

#include "tests/support/PanelLayout.h"

#include <cstdint>
#include <string>
#include <vector>

// The value readout as it must look on the panel, drawn by the test itself
// from the glyph artwork as libpng reads it: a plate 6 pixels a character
// plus 8 wide and 15 high with a one-pixel border, its text 4 pixels in from
// the left and 2 from the top, centred 2 pixels below the control (above it
// where the panel ends first) and kept inside the panel.
ControlArea ReadoutPlace(const std::string& text, const ControlArea& control);

// The panel (664 × 215 words, (A << 24) | (R << 16) | (G << 8) | B, or
// twice that with a factor of 2 and the glyphs at twice the size) with the
// readout of the text beside the control drawn over it; false when the glyph
// artwork cannot be read.
bool DrawReadout(std::vector<uint32_t>& panel, const std::string& text, const ControlArea& control,
                 const std::string& artworkFolder, int factor = 1);

// Pixels where the screen differs from the expectation: by anything outside
// the plate, by more than 1 in a channel inside it (the editor blends the
// glyphs with its own rounding); the plate in panel pixels, the pictures at
// the factor. The first is described.
int ReadoutMismatches(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
                      const ControlArea& plate, std::string& first, int factor = 1);

#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A parameter's index and its normalised value.
using Setting = std::pair<int, float>;

// The panel of an equalizer built in this program with the settings, drawn
// at the scale into its back buffer once its stepped knobs have settled,
// with the screen's opaque alpha: what the editor's window must show.
std::vector<uint32_t> OffScreenPanel(const std::vector<Setting>& settings = {}, double scale = 1.0);

// The leftmost columns of a picture of that width: what a screen narrower
// than the panel at 2 can show of it.
std::vector<uint32_t> LeftColumns(const std::vector<uint32_t>& picture, int width, int columns);

// Pixels of the panel that differ; the first few are reported as failures
// when asked.
int Mismatches(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
               bool report = true);

#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A parameter index and the normalised value a VST 2.4 host sets it to.
using Setting = std::pair<int, float>;

// The panel of an equalizer built in this program with the settings, drawn
// into its back buffer once its stepped knobs have settled, as the screen
// shows it (opaque).
std::vector<uint32_t> OffScreenPanel(const std::vector<Setting>& settings);

// Pixels of the panel that differ; the first few are reported as failures
// when asked.
int Mismatches(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
               bool report = true);

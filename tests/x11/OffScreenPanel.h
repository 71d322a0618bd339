#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The panel as the build renders it off-screen, for the window suites to
// hold what the screen shows against.

// A parameter index and the normalised value a host sets.
using Setting = std::pair<int, float>;

// The panel of an equalizer built in this program with the settings, drawn
// into its back buffer once its stepped knobs have settled.
std::vector<uint32_t> OffScreenPanel(const std::vector<Setting>& settings);

// Pixels that differ; the first few are reported as failures when asked.
int Mismatches(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
               bool report = true);

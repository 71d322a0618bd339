#pragma once

#include "host/VstPlugin.h"

#include <cstdint>
#include <vector>

// The bits of every sample of one stereo block of tones through the
// effect's processDoubleReplacing, called in the test's own mode; empty when
// the effect has no such entry.
std::vector<uint64_t> BlockSound(VstPlugin& plug);

#pragma once

#include "host/VstPlugin.h"

// What a host does to set an effect up, each true when the effect took it.

// Exact plain values for the parameters, through a program chunk.
bool LoadParameterChunk(VstPlugin& plugin, const double* values, int count);
// The host's channel counts, announced by effSetSpeakerArrangement.
bool ArrangeSpeakers(VstPlugin& plugin, int inputs, int outputs);

#pragma once

#include "vst/VstInterface.h"

// Fills an arrangement record for a channel count: the arrangement type the
// count stands for (mono for one, stereo for two, the common surround
// layouts up to eight, user-defined beyond) and one speaker entry per
// channel with its type and name. Hosts build their buses from the type,
// so a record of two channels must never say mono.
void DescribeSpeakers(VstSpeakerArrangement& arrangement, int channels);

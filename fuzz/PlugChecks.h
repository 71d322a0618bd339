#pragma once

#include "vst/VstInterface.h"

#include <cstdint>
#include <vector>

class IPlugBase;

using Bytes = std::vector<uint8_t>;

// The whole state chunk: its header and one double per parameter.
int ChunkSizeFor(const IPlugBase& plug);

int32_t Int32At(const uint8_t* bytes);
double DoubleAt(const uint8_t* bytes);
bool SameBits(double a, double b);

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f);

// Every parameter reads back through getParameter as a finite value in 0..1,
// and an index out of range reads as 0.
void RequireNormalizedParameters(AEffect* effect);

// effGetChunk of the given kind, copied as a host keeps it, after checking
// that it is a whole chunk of in-range values that match the parameters.
Bytes RequireChunk(AEffect* effect, const IPlugBase& plug, VstInt32 index);

#pragma once

#include "core/IStateChunk.h"
#include "vst3/Vst3Interface.h"

// State travels through a host's stream from its current position: hosts
// hand out parts of bigger files, so nothing here seeks, and a read takes
// no more than the state it expects.

// Up to byteCount bytes, in as many reads as the stream needs, until it has
// them or the stream gives no more; the chunk holds what came. False for a
// null stream or a byte count the chunk cannot hold.
bool ReadChunkFromStream(vst3::IBStream* stream, int byteCount, IStateChunk& chunk);
// The whole chunk, in as many writes as the stream needs.
bool WriteChunkToStream(vst3::IBStream* stream, const IStateChunk& chunk);

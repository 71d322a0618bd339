#include "vst3/StreamChunk.h"

#include <vector>

bool ReadChunkFromStream(vst3::IBStream* stream, int byteCount, IStateChunk& chunk)
{
  if (!stream || byteCount < 0) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(byteCount));
  int have = 0;
  while (have < byteCount)
  {
    vst3::int32 got = 0;
    const vst3::tresult result = stream->read(bytes.data() + have, byteCount - have, &got);
    // A stream that claims more than it was asked for has given what was asked.
    if (got > byteCount - have) got = byteCount - have;
    if (got > 0) have += got;
    if (result != vst3::kResultOk || got <= 0) break;
  }
  return chunk.Assign(bytes.data(), have);
}

bool WriteChunkToStream(vst3::IBStream* stream, const IStateChunk& chunk)
{
  if (!stream) return false;
  int done = 0;
  while (done < chunk.Size())
  {
    vst3::int32 wrote = 0;
    const vst3::tresult result =
        stream->write(const_cast<uint8_t*>(chunk.Data()) + done, chunk.Size() - done, &wrote);
    if (result != vst3::kResultOk || wrote <= 0) return false;
    done += wrote;
  }
  return true;
}

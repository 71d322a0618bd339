// What a WAV file's header says of its data: the frames its data chunk
// holds by the chunk's size. libsndfile reads a file whose data ends before
// that as far as it goes and says nothing; this lets the reader say so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class WaveHeader
{
public:
  // None for a file that is not a RIFF WAVE, has no fmt chunk before its
  // data chunk, or gives the size of a stream whose length was not known
  // (0xFFFFFFFF).
  static std::optional<std::uint64_t> DeclaredFrames(const std::string& path);
};

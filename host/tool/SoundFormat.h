// The audio forms render writes, chosen by the output's ending, and the
// samples each takes: libsndfile's format numbers.
#pragma once

#include <optional>
#include <string>

class SoundFormat
{
public:
  // The endings written, for messages and the usage.
  static const char* const kEndings;

  // The major format an ending chooses (any case); none for an ending not
  // written. "-", standard output, is a WAV.
  static std::optional<int> ForPath(const std::string& path);
  // Whether the major format holds 32-bit float samples.
  static bool HoldsFloats(int major);
  // The output's format: the input's samples where the major format takes
  // them at this channel count and rate, 32-bit float when asked, else
  // 24-bit for FLAC and float for the others. A .wav of a WAVEX input stays
  // WAVEX.
  static int ForOutput(int major, int inputFormat, bool floatSamples, int channels, int rate);
  // Whether samples beyond full scale are clipped when written.
  static bool Clips(int format);
};

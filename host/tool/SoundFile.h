// An audio file read or written through libsndfile, as interleaved doubles.
#pragma once

#include "host/tool/FloatWave.h"

#include <sndfile.h>

#include <cstddef>
#include <memory>
#include <string>

class SoundFile
{
public:
  SoundFile() = default;
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  // Each false, with Error() set to the reason without the path, when the
  // file cannot be opened.
  bool OpenRead(const std::string& path);
  // Samples beyond full scale are clipped for integer formats. Float WAVs
  // are written by FloatWave, in the form other tools read.
  bool OpenWrite(const std::string& path, int format, int channels, int sampleRate);
  const std::string& Error() const { return error; }

  int Channels() const { return info.channels; }
  int SampleRate() const { return info.samplerate; }
  int Format() const { return info.format; }
  long long Frames() const { return info.frames; }

  // Frames read; fewer than asked at the end of the file.
  std::size_t Read(double* interleaved, std::size_t frames);
  bool Write(const double* interleaved, std::size_t frames);
  // Flushes and closes; false when the data could not all be written.
  bool Close();

private:
  bool Opened();

  SNDFILE* file = nullptr;
  std::unique_ptr<FloatWave> floatWave;
  SF_INFO info{};
  std::string error;
};

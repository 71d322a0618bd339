// A WAV file of 32- or 64-bit float samples, written with the header that
// other tools expect of a format that is not PCM: an 18-byte fmt chunk that
// ends in the size of its (empty) extension, then a fact chunk with the
// frame count. libsndfile leaves that size out, and sox warns about it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class FloatWave
{
public:
  FloatWave() = default;
  ~FloatWave();
  FloatWave(const FloatWave&) = delete;
  FloatWave& operator=(const FloatWave&) = delete;

  // bytesPerSample is 4 or 8.
  bool Open(const std::string& path, int channels, int sampleRate, int bytesPerSample);
  bool Write(const double* interleaved, std::size_t frames);
  // Writes the sizes into the header and closes; false when anything could
  // not be written.
  bool Close();
  const std::string& Error() const { return error; }

private:
  bool WriteHeader();
  bool Failed(const std::string& message);

  std::FILE* file = nullptr;
  int channels = 0;
  int sampleRate = 0;
  int bytesPerSample = 0;
  std::uint64_t frames = 0;
  bool failed = false;
  std::string error;
};

#include "host/tool/SoundFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace
{

// The bytes per sample of a float WAV format, 0 for any other format.
int FloatWaveBytes(int format)
{
  int type = format & SF_FORMAT_TYPEMASK;
  if (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) return 0;
  switch (format & SF_FORMAT_SUBMASK)
  {
    case SF_FORMAT_FLOAT: return 4;
    case SF_FORMAT_DOUBLE: return 8;
    default: return 0;
  }
}

} // namespace

SoundFile::~SoundFile()
{
  Close();
}

bool SoundFile::Opened()
{
  if (file) return true;
  error = sf_strerror(nullptr);
  return false;
}

bool SoundFile::OpenRead(const std::string& path)
{
  Close();
  info = SF_INFO{};
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored))
  {
    error = std::strerror(EISDIR);
    return false;
  }
  file = sf_open(path.c_str(), SFM_READ, &info);
  return Opened();
}

bool SoundFile::OpenWrite(const std::string& path, int format, int channels, int sampleRate)
{
  Close();
  info = SF_INFO{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  if (!sf_format_check(&info))
  {
    error = "this form cannot hold " + std::to_string(channels) + " channel(s) at " +
            std::to_string(sampleRate) + " Hz";
    return false;
  }
  if (int bytes = FloatWaveBytes(format))
  {
    floatWave = std::make_unique<FloatWave>();
    if (floatWave->Open(path, channels, sampleRate, bytes)) return true;
    error = floatWave->Error();
    floatWave.reset();
    return false;
  }
  file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!Opened()) return false;
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return true;
}

std::size_t SoundFile::Read(double* interleaved, std::size_t frames)
{
  sf_count_t read = sf_readf_double(file, interleaved, sf_count_t(frames));
  return read > 0 ? std::size_t(read) : 0;
}

bool SoundFile::Write(const double* interleaved, std::size_t frames)
{
  if (floatWave)
  {
    if (floatWave->Write(interleaved, frames)) return true;
    error = floatWave->Error();
    return false;
  }
  if (sf_writef_double(file, interleaved, sf_count_t(frames)) == sf_count_t(frames)) return true;
  error = sf_strerror(file);
  return false;
}

bool SoundFile::Close()
{
  if (floatWave)
  {
    bool closed = floatWave->Close();
    if (!closed) error = floatWave->Error();
    floatWave.reset();
    return closed;
  }
  if (!file) return true;
  int result = sf_close(file);
  file = nullptr;
  if (result == 0) return true;
  error = sf_error_number(result);
  return false;
}

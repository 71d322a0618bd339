#include "host/tool/SoundFile.h"

SoundFile::~SoundFile()
{
  Close();
}

bool SoundFile::Opened(const std::string& path)
{
  if (file) return true;
  error = path + ": " + sf_strerror(nullptr);
  return false;
}

bool SoundFile::OpenRead(const std::string& path)
{
  Close();
  info = SF_INFO{};
  file = sf_open(path.c_str(), SFM_READ, &info);
  return Opened(path);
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
    error =
        path + ": the format of the input cannot hold " + std::to_string(channels) + " channel(s)";
    return false;
  }
  file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!Opened(path)) return false;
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
  if (sf_writef_double(file, interleaved, sf_count_t(frames)) == sf_count_t(frames)) return true;
  error = sf_strerror(file);
  return false;
}

bool SoundFile::Close()
{
  if (!file) return true;
  int result = sf_close(file);
  file = nullptr;
  if (result == 0) return true;
  error = sf_error_number(result);
  return false;
}

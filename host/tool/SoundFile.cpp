#include "host/tool/SoundFile.h"

SoundFile::~SoundFile()
{
  Close();
}

bool SoundFile::Opened(const std::string& path)
{
  if (file_) return true;
  error_ = path + ": " + sf_strerror(nullptr);
  return false;
}

bool SoundFile::OpenRead(const std::string& path)
{
  Close();
  info_ = SF_INFO{};
  file_ = sf_open(path.c_str(), SFM_READ, &info_);
  return Opened(path);
}

bool SoundFile::OpenWrite(const std::string& path, int format, int channels, int sampleRate)
{
  Close();
  info_ = SF_INFO{};
  info_.format = format;
  info_.channels = channels;
  info_.samplerate = sampleRate;
  if (!sf_format_check(&info_))
  {
    error_ =
        path + ": the format of the input cannot hold " + std::to_string(channels) + " channel(s)";
    return false;
  }
  file_ = sf_open(path.c_str(), SFM_WRITE, &info_);
  if (!Opened(path)) return false;
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return true;
}

std::size_t SoundFile::Read(double* interleaved, std::size_t frames)
{
  sf_count_t read = sf_readf_double(file_, interleaved, sf_count_t(frames));
  return read > 0 ? std::size_t(read) : 0;
}

bool SoundFile::Write(const double* interleaved, std::size_t frames)
{
  if (sf_writef_double(file_, interleaved, sf_count_t(frames)) == sf_count_t(frames)) return true;
  error_ = sf_strerror(file_);
  return false;
}

bool SoundFile::Close()
{
  if (!file_) return true;
  int result = sf_close(file_);
  file_ = nullptr;
  if (result == 0) return true;
  error_ = sf_error_number(result);
  return false;
}

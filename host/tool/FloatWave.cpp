#include "host/tool/FloatWave.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace
{

constexpr std::uint16_t kFormatFloat = 3;
// RIFF's size field counts everything after it: "WAVE", the fmt chunk of
// 8 + 18 bytes, the fact chunk of 8 + 4 and the data chunk's 8-byte head.
constexpr std::uint64_t kRiffOverhead = 4 + 26 + 12 + 8;
constexpr std::uint64_t kMaxRiffSize = 0xFFFFFFFFu;

void Put(std::vector<std::uint8_t>& bytes, std::uint64_t value, int size)
{
  for (int i = 0; i < size; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}

void Put(std::vector<std::uint8_t>& bytes, const char* tag)
{
  bytes.insert(bytes.end(), tag, tag + 4);
}

} // namespace

FloatWave::~FloatWave()
{
  Close();
}

bool FloatWave::Failed(const std::string& message)
{
  if (!failed) error = message;
  failed = true;
  return false;
}

bool FloatWave::Open(const std::string& path, int channelCount, int rate, int sampleBytes)
{
  Close();
  channels = channelCount;
  sampleRate = rate;
  bytesPerSample = sampleBytes;
  frames = 0;
  failed = false;
  file = std::fopen(path.c_str(), "wb");
  if (!file) return Failed(std::strerror(errno));
  return WriteHeader() || Failed("cannot write the header");
}

bool FloatWave::WriteHeader()
{
  std::uint64_t blockAlign = std::uint64_t(channels) * std::uint64_t(bytesPerSample);
  std::uint64_t dataBytes = frames * blockAlign;
  std::vector<std::uint8_t> header;
  Put(header, "RIFF");
  Put(header, kRiffOverhead + dataBytes, 4);
  Put(header, "WAVE");
  Put(header, "fmt ");
  Put(header, 18, 4);
  Put(header, kFormatFloat, 2);
  Put(header, std::uint64_t(channels), 2);
  Put(header, std::uint64_t(sampleRate), 4);
  Put(header, std::uint64_t(sampleRate) * blockAlign, 4);
  Put(header, blockAlign, 2);
  Put(header, std::uint64_t(8 * bytesPerSample), 2);
  Put(header, 0, 2);
  Put(header, "fact");
  Put(header, 4, 4);
  Put(header, frames, 4);
  Put(header, "data");
  Put(header, dataBytes, 4);
  return std::fseek(file, 0, SEEK_SET) == 0 &&
         std::fwrite(header.data(), 1, header.size(), file) == header.size();
}

bool FloatWave::Write(const double* interleaved, std::size_t count)
{
  if (!file || failed) return false;
  std::uint64_t blockAlign = std::uint64_t(channels) * std::uint64_t(bytesPerSample);
  if (kRiffOverhead + (frames + count) * blockAlign > kMaxRiffSize)
    return Failed("a WAV file holds no more than 4 GiB");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count * blockAlign);
  for (std::size_t i = 0; i < count * std::size_t(channels); ++i)
  {
    std::uint64_t bits = 0;
    if (bytesPerSample == 4)
    {
      float sample = float(interleaved[i]);
      std::uint32_t word;
      std::memcpy(&word, &sample, 4);
      bits = word;
    }
    else
    {
      std::memcpy(&bits, &interleaved[i], 8);
    }
    Put(bytes, bits, bytesPerSample);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    return Failed(std::strerror(errno));
  frames += count;
  return true;
}

bool FloatWave::Close()
{
  if (!file) return !failed;
  if (!failed && !WriteHeader()) Failed("cannot write the header");
  if (std::fclose(file) != 0) Failed(std::strerror(errno));
  file = nullptr;
  return !failed;
}

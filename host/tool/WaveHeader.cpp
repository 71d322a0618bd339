#include "host/tool/WaveHeader.h"

#include <cstring>
#include <fstream>

namespace
{

constexpr std::uint32_t kUnknownLength = 0xFFFFFFFFu;
// Where the fmt chunk keeps the bytes of one frame.
constexpr std::size_t kBlockAlignAt = 12;

std::uint32_t LittleEndian(const unsigned char* bytes, int size)
{
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

} // namespace

std::optional<std::uint64_t> WaveHeader::DeclaredFrames(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  unsigned char riff[12];
  if (!file.read(reinterpret_cast<char*>(riff), sizeof(riff)) ||
      std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return std::nullopt;
  std::uint32_t blockAlign = 0;
  unsigned char head[8];
  while (file.read(reinterpret_cast<char*>(head), sizeof(head)))
  {
    std::uint32_t size = LittleEndian(head + 4, 4);
    if (std::memcmp(head, "data", 4) == 0)
    {
      if (blockAlign == 0 || size == kUnknownLength) return std::nullopt;
      return size / blockAlign;
    }
    std::streamoff skipped = std::streamoff(size) + (size & 1); // chunks are word-aligned
    if (std::memcmp(head, "fmt ", 4) == 0 && size >= kBlockAlignAt + 2)
    {
      unsigned char format[kBlockAlignAt + 2];
      if (!file.read(reinterpret_cast<char*>(format), sizeof(format))) return std::nullopt;
      blockAlign = LittleEndian(format + kBlockAlignAt, 2);
      skipped -= std::streamoff(sizeof(format));
    }
    file.seekg(skipped, std::ios::cur);
  }
  return std::nullopt;
}

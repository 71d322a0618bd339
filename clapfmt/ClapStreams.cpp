#include "clapfmt/ClapStreams.h"

bool WriteWholeStream(const clap_ostream_t& stream, const void* bytes, size_t count)
{
  if (!stream.write) return false;
  const unsigned char* next = static_cast<const unsigned char*>(bytes);
  while (count > 0)
  {
    const int64_t written = stream.write(&stream, next, count);
    if (written <= 0 || static_cast<uint64_t>(written) > count) return false;
    next += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool ReadWholeStream(const clap_istream_t& stream, std::vector<unsigned char>& bytes, size_t limit)
{
  if (!stream.read) return false;
  constexpr size_t kPiece = 4096;
  bytes.clear();
  for (;;)
  {
    const size_t have = bytes.size();
    bytes.resize(have + kPiece);
    const int64_t got = stream.read(&stream, bytes.data() + have, kPiece);
    if (got < 0 || static_cast<uint64_t>(got) > kPiece) return false;
    bytes.resize(have + static_cast<size_t>(got));
    if (got == 0) return true;
    if (bytes.size() > limit) return false;
  }
}

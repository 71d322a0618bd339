#include "host/Vst3MemoryStream.h"

#include <algorithm>
#include <cstring>

using namespace vst3;

Vst3MemoryStream::Vst3MemoryStream(std::vector<uint8_t> contents, int largest)
  : bytes(std::move(contents)), largestRead(largest)
{
}

tresult Vst3MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
  if (numBytesRead) *numBytesRead = 0;
  if (!buffer || numBytes < 0) return kInvalidArgument;
  size_t count = std::min(static_cast<size_t>(numBytes), bytes.size() - position);
  if (largestRead > 0) count = std::min(count, static_cast<size_t>(largestRead));
  if (count) std::memcpy(buffer, bytes.data() + position, count);
  position += count;
  if (numBytesRead) *numBytesRead = static_cast<int32>(count);
  return kResultOk;
}

tresult Vst3MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
  if (numBytesWritten) *numBytesWritten = 0;
  if (!buffer || numBytes < 0) return kInvalidArgument;
  const uint8_t* from = static_cast<const uint8_t*>(buffer);
  if (bytes.size() < position + numBytes) bytes.resize(position + numBytes);
  std::copy(from, from + numBytes, bytes.begin() + static_cast<std::ptrdiff_t>(position));
  position += numBytes;
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult Vst3MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
  const int64 base = mode == kIBSeekSet   ? 0
                     : mode == kIBSeekCur ? static_cast<int64>(position)
                                          : static_cast<int64>(bytes.size());
  const int64 target = base + pos;
  if (target < 0 || target > static_cast<int64>(bytes.size())) return kInvalidArgument;
  position = static_cast<size_t>(target);
  if (result) *result = target;
  return kResultOk;
}

tresult Vst3MemoryStream::tell(int64* pos)
{
  if (!pos) return kInvalidArgument;
  *pos = static_cast<int64>(position);
  return kResultOk;
}

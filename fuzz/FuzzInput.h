#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads a fuzz input from the front, little-endian; past the end every value
// reads as zero, so a short input is still a complete case. Seeds can be
// written by hand in the same layout.
class FuzzInput
{
public:
  FuzzInput(const uint8_t* data, size_t size) : data(data), size(size) {}

  bool Empty() const { return position >= size; }
  size_t Remaining() const { return size - position; }
  const uint8_t* Rest() const { return data + position; }

  template <class T>
  T Take()
  {
    uint8_t bytes[sizeof(T)] = {};
    const size_t count = Remaining() < sizeof(T) ? Remaining() : sizeof(T);
    std::memcpy(bytes, data + position, count);
    position += count;
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }

  // A value in lo..hi, whatever the bytes.
  int32_t TakeInRange(int32_t lo, int32_t hi)
  {
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int32_t>(lo + static_cast<int64_t>(Take<uint32_t>() % span));
  }

  // Up to maxCount bytes; count tells how many were there.
  const uint8_t* TakeBytes(size_t maxCount, size_t* count)
  {
    *count = Remaining() < maxCount ? Remaining() : maxCount;
    const uint8_t* bytes = data + position;
    position += *count;
    return bytes;
  }

private:
  const uint8_t* data;
  size_t size;
  size_t position = 0;
};

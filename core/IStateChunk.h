#pragma once

#include "core/HeapBuffer.h"

#include <cstdint>

// The chunk hosts store in their projects: this header, then one
// little-endian double per parameter in index order.
constexpr int32_t kStateChunkMagic = 0x70666674;
constexpr int32_t kStateChunkVersion = 0x10000;
constexpr int kStateChunkHeaderSize = 8;

// Byte buffer of saved state: values are appended at the end and read back at
// a byte position, little-endian whatever the machine.
class IStateChunk
{
public:
  IStateChunk() = default;
  IStateChunk(const IStateChunk&) = delete;
  IStateChunk& operator=(const IStateChunk&) = delete;

  int Size() const { return static_cast<int>(buffer.Size()); }
  // None while the chunk is empty.
  const uint8_t* Data() const { return static_cast<const uint8_t*>(buffer.Data()); }

  // Each append either adds the whole value or leaves the chunk as it was.
  bool PutInt32(int32_t value);
  bool PutDouble(double value);

  // The position after the value, or -1 when the chunk holds no whole value
  // at pos; then value is left alone.
  int GetInt32(int pos, int32_t* value) const;
  int GetDouble(int pos, double* value) const;

  // Empties the chunk; its storage may shrink.
  void Clear();
  // Replaces the contents with count bytes; false leaves them as they were.
  bool Assign(const void* bytes, int count);

private:
  bool GetBytes(int pos, uint8_t* bytes, int count) const;

  HeapBuffer buffer;
};

// Makes chunk the header followed by these values; false leaves it empty.
bool BuildParameterChunk(IStateChunk& chunk, const double* values, int count);

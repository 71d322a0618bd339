#include "core/IStateChunk.h"

#include <cstring>

namespace
{
template <class Unsigned>
void EncodeLittleEndian(Unsigned value, uint8_t* bytes)
{
  for (size_t i = 0; i < sizeof value; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

template <class Unsigned>
Unsigned DecodeLittleEndian(const uint8_t* bytes)
{
  Unsigned value = 0;
  for (size_t i = 0; i < sizeof value; ++i) value |= static_cast<Unsigned>(bytes[i]) << (8 * i);
  return value;
}
} // namespace

bool IStateChunk::PutInt32(int32_t value)
{
  uint8_t bytes[4];
  EncodeLittleEndian(static_cast<uint32_t>(value), bytes);
  return buffer.Append(bytes, sizeof bytes);
}

bool IStateChunk::PutDouble(double value)
{
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint8_t bytes[8];
  EncodeLittleEndian(bits, bytes);
  return buffer.Append(bytes, sizeof bytes);
}

bool IStateChunk::GetBytes(int pos, uint8_t* bytes, int count) const
{
  if (pos < 0 || static_cast<int64_t>(pos) + count > Size()) return false;
  std::memcpy(bytes, Data() + pos, count);
  return true;
}

int IStateChunk::GetInt32(int pos, int32_t* value) const
{
  uint8_t bytes[4];
  if (!GetBytes(pos, bytes, sizeof bytes)) return -1;
  *value = static_cast<int32_t>(DecodeLittleEndian<uint32_t>(bytes));
  return pos + static_cast<int>(sizeof bytes);
}

int IStateChunk::GetDouble(int pos, double* value) const
{
  uint8_t bytes[8];
  if (!GetBytes(pos, bytes, sizeof bytes)) return -1;
  const uint64_t bits = DecodeLittleEndian<uint64_t>(bytes);
  std::memcpy(value, &bits, sizeof bits);
  return pos + static_cast<int>(sizeof bytes);
}

void IStateChunk::Clear()
{
  buffer.Resize(0, true);
}

bool IStateChunk::Assign(const void* bytes, int count)
{
  if (count < 0 || (count > 0 && !bytes)) return false;
  if (!buffer.Resize(static_cast<size_t>(count), true)) return false;
  if (count) std::memcpy(buffer.Data(), bytes, static_cast<size_t>(count));
  return true;
}

bool BuildParameterChunk(IStateChunk& chunk, const double* values, int count)
{
  chunk.Clear();
  bool complete = chunk.PutInt32(kStateChunkMagic) && chunk.PutInt32(kStateChunkVersion);
  for (int i = 0; complete && i < count; ++i) complete = chunk.PutDouble(values[i]);
  if (!complete) chunk.Clear();
  return complete;
}

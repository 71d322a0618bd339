// A host's state stream in memory. It can hand out its bytes in short
// pieces, as streams over files or sockets do, so that a reader that
// expects everything in one read shows.
#pragma once

#include "host/Vst3HostReference.h"

#include <cstdint>
#include <vector>

class Vst3MemoryStream final : public vst3::IBStream, public Vst3HostReference
{
public:
  Vst3MemoryStream() = default;
  explicit Vst3MemoryStream(std::vector<uint8_t> contents, int largestRead = 0);

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override
  {
    return AnswerHostQuery<vst3::IBStream>(this, iid, obj);
  }
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  vst3::tresult read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override;
  vst3::tresult write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override;
  vst3::tresult seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
  vst3::tresult tell(vst3::int64* pos) override;

  const std::vector<uint8_t>& Bytes() const { return bytes; }
  size_t Position() const { return position; }

private:
  std::vector<uint8_t> bytes;
  size_t position = 0;
  int largestRead = 0; // 0: any size
};

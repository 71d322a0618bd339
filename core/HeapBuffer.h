#pragma once

#include <cstddef>

// Growable byte storage. The allocation grows ahead of the size so that
// appending is cheap, and shrinks only when asked to and when a lot would be
// freed.
class HeapBuffer
{
public:
  static constexpr size_t kRawGranularity = 4096;
  static constexpr size_t kTextGranularity = 128;
  // No buffer of this system comes near this; refusing larger sizes makes a
  // runaway request (a host's absurd block size) fail instead of committing
  // gigabytes.
  static constexpr size_t kMaxBytes = size_t(1) << 30;

  explicit HeapBuffer(size_t allocationGranularity = kRawGranularity);
  ~HeapBuffer();
  HeapBuffer(const HeapBuffer&) = delete;
  HeapBuffer& operator=(const HeapBuffer&) = delete;

  // Keeps the first min(old, new) bytes. A failure leaves storage, contents
  // and size as they were. A resize within the current allocation never fails.
  bool Resize(size_t newSize, bool allowShrink = false);
  bool Append(const void* bytes, size_t count);

  // None while the size is 0.
  void* Data() { return size ? data : nullptr; }
  const void* Data() const { return size ? data : nullptr; }
  size_t Size() const { return size; }
  size_t Allocated() const { return allocated; }
  size_t Granularity() const { return granularity; }

private:
  size_t AllocationFor(size_t newSize) const;
  bool WorthShrinking(size_t newSize) const;
  bool Reallocate(size_t newSize);

  void* data = nullptr;
  size_t granularity;
  size_t allocated = 0;
  size_t size = 0;
};

#include "core/HeapBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr size_t kPage = 4096;
constexpr size_t kLargestExtra = 0x400000;
// Keeps a heap block plus the allocator's own header within whole pages.
constexpr size_t kHeapOverhead = 96;
} // namespace

HeapBuffer::HeapBuffer(size_t allocationGranularity) : granularity(allocationGranularity) {}

HeapBuffer::~HeapBuffer()
{
  ::operator delete(data);
}

size_t HeapBuffer::AllocationFor(size_t newSize) const
{
  size_t extra = std::max(newSize / 2, granularity);
  if (granularity < kPage) return newSize + extra;
  extra = std::clamp(extra / kPage * kPage, kPage, kLargestExtra);
  return (newSize + extra + kHeapOverhead) / kPage * kPage - kHeapOverhead;
}

bool HeapBuffer::WorthShrinking(size_t newSize) const
{
  return newSize < size && 2 * newSize < allocated && newSize + 4 * granularity < allocated;
}

// Through operator new, so that a test's allocation counter sees it.
bool HeapBuffer::Reallocate(size_t newSize)
{
  const size_t bytes = AllocationFor(newSize);
  void* fresh = ::operator new(bytes, std::nothrow);
  if (!fresh) return false;
  if (size) std::memcpy(fresh, data, std::min(size, newSize));
  ::operator delete(data);
  data = fresh;
  allocated = bytes;
  return true;
}

bool HeapBuffer::Resize(size_t newSize, bool allowShrink)
{
  if (newSize == size) return true;
  if (newSize > kMaxBytes) return false;
  if (newSize > allocated)
  {
    if (!Reallocate(newSize)) return false;
  }
  else if (allowShrink && WorthShrinking(newSize))
  {
    // When smaller storage cannot be had the current one still fits.
    Reallocate(newSize);
  }
  size = newSize;
  return true;
}

bool HeapBuffer::Append(const void* bytes, size_t count)
{
  const size_t oldSize = size;
  if (count > kMaxBytes || !Resize(oldSize + count)) return false;
  if (count) std::memcpy(static_cast<char*>(data) + oldSize, bytes, count);
  return true;
}

#pragma once

#include <atomic>
#include <cstddef>

// A bounded queue between exactly one producing and one consuming thread,
// without locks and without allocating: the items live inside the object.
// Capacity must be a power of two; the queue holds that many items.
template <class T, size_t Capacity>
class SpscQueue
{
  static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
  // Producer only. False, and nothing queued, when the queue is full.
  bool Push(const T& item)
  {
    const size_t tail = writePos.load(std::memory_order_relaxed);
    if (tail - readPos.load(std::memory_order_acquire) == Capacity) return false;
    items[tail & (Capacity - 1)] = item;
    writePos.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer only. False, and item untouched, when the queue is empty.
  bool Pop(T& item)
  {
    const size_t head = readPos.load(std::memory_order_relaxed);
    if (head == writePos.load(std::memory_order_acquire)) return false;
    item = items[head & (Capacity - 1)];
    readPos.store(head + 1, std::memory_order_release);
    return true;
  }

  // Consumer only: the oldest item without taking it.
  bool Peek(T& item) const
  {
    const size_t head = readPos.load(std::memory_order_relaxed);
    if (head == writePos.load(std::memory_order_acquire)) return false;
    item = items[head & (Capacity - 1)];
    return true;
  }

private:
  T items[Capacity] = {};
  // Apart, so that the two threads do not share a cache line.
  alignas(64) std::atomic<size_t> writePos{0};
  alignas(64) std::atomic<size_t> readPos{0};
};

#include "core/SpscQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace
{

TEST(SpscQueue, KeepsOrderAndRefusesBeyondCapacityAcrossWrapAround)
{
  SpscQueue<int, 4> queue;
  int item = -1;
  EXPECT_FALSE(queue.Pop(item));
  EXPECT_EQ(item, -1);
  int next = 0;
  int expected = 0;
  // Several rounds so that the positions pass the end of the storage.
  for (int round = 0; round < 5; ++round)
  {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(queue.Push(next++));
    EXPECT_FALSE(queue.Push(99));
    ASSERT_TRUE(queue.Peek(item));
    EXPECT_EQ(item, expected);
    for (int i = 0; i < 3; ++i)
    {
      ASSERT_TRUE(queue.Pop(item));
      EXPECT_EQ(item, expected++);
    }
    EXPECT_TRUE(queue.Push(next++));
    while (queue.Pop(item)) EXPECT_EQ(item, expected++);
  }
  EXPECT_EQ(expected, next);
}

// One thread pushes a counting sequence as fast as the queue takes it, the
// other pops: every item arrives once, in order, whatever the interleaving.
TEST(SpscQueueThreads, ProducerAndConsumerSeeOneOrderedStream)
{
  struct Item
  {
    uint32_t sequence;
    uint32_t check;
  };
  constexpr uint32_t kItems = 200000;
  SpscQueue<Item, 64> queue;
  std::thread producer(
      [&queue]
      {
        for (uint32_t i = 0; i < kItems;)
          if (queue.Push({i, ~i})) ++i;
      });
  uint32_t expected = 0;
  bool intact = true;
  while (expected < kItems)
  {
    Item item{};
    if (!queue.Pop(item)) continue;
    intact = intact && item.sequence == expected && item.check == ~expected;
    ++expected;
  }
  producer.join();
  Item extra{};
  EXPECT_TRUE(intact);
  EXPECT_FALSE(queue.Pop(extra));
}

} // namespace

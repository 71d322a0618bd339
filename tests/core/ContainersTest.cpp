#include "core/DynString.h"
#include "core/HeapBuffer.h"
#include "core/IRect.h"
#include "core/PlugMutex.h"
#include "core/PtrArray.h"
#include "core/TextCopy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct AllocationCase
{
  size_t granularity;
  size_t size;
  size_t expectedAllocation;
};

// Worked out by hand from the rule: extra = max(size / 2, granularity); for
// 4096, extra is floored to whole pages and kept in 4096..4 MiB, and the total
// is placed so that total + 96 ends on a page.
const AllocationCase kGrowthCases[] = {
    {4096, 1, 4000},            // 1 + 4096 + 96 = 4193 -> 4096 - 96
    {4096, 3999, 4000},         // 3999 + 4096 + 96 = 8191 -> 4096 - 96
    {4096, 4000, 8096},         // 8192 - 96
    {4096, 5000, 8096},         // 9192 -> 8192 - 96
    {4096, 10000, 12192},       // extra 5000 floors to 4096; 14192 -> 12288 - 96
    {4096, 100000, 147360},     // extra 49152; 149248 -> 147456 - 96
    {4096, 8388608, 12582816},  // extra at its 4 MiB cap; 12583008 -> 12582912 - 96
    {4096, 20000000, 24190880}, // extra capped; 24194400 -> 24190976 - 96
    {128, 1, 129},
    {128, 100, 228},
    {128, 256, 384},
    {128, 300, 450},
    {128, 1000, 1500},
};

TEST(HeapBuffer, FirstAllocationFollowsTheGrowthRule)
{
  for (const AllocationCase& c : kGrowthCases)
  {
    HeapBuffer buffer(c.granularity);
    ASSERT_TRUE(buffer.Resize(c.size));
    EXPECT_EQ(buffer.Allocated(), c.expectedAllocation) << c.granularity << " / " << c.size;
    EXPECT_EQ(buffer.Size(), c.size);
  }
}

struct ResizeCase
{
  size_t granularity;
  size_t from;
  size_t to;
  bool allowShrink;
  size_t expectedAllocation;
};

const ResizeCase kResizeCases[] = {
    {4096, 1, 3999, false, 4000},        // still fits: no new storage
    {4096, 1, 4001, false, 8096},        // exceeds the allocation of 4000
    {4096, 100000, 1000, false, 147360}, // shrinking not allowed
    {4096, 100000, 1000, true, 4000},    // below half and below 147360 - 4 * 4096
    {4096, 100000, 60000, true, 85920},  // 120000 < 147360 and 76384 < 147360
    {4096, 100000, 80000, true, 147360}, // not below half the allocation
    {4096, 5000, 100, true, 8096},       // 100 is not below 8096 - 16384
    {4096, 20000, 9000, true, 24480},    // below half, but 9000 + 16384 is not below 24480
    {128, 1000, 200, true, 328},
    {128, 1000, 700, true, 1050}, // 1400 < 1500 and 1212 < 1500
    {128, 1000, 800, true, 1500}, // 1600 is not below 1500
    {128, 300, 100, true, 450},   // 100 + 512 is not below 450
};

TEST(HeapBuffer, ResizeTakesNewStorageOnlyWhereTheRuleSays)
{
  for (const ResizeCase& c : kResizeCases)
  {
    HeapBuffer buffer(c.granularity);
    ASSERT_TRUE(buffer.Resize(c.from));
    ASSERT_TRUE(buffer.Resize(c.to, c.allowShrink));
    EXPECT_EQ(buffer.Allocated(), c.expectedAllocation)
        << c.granularity << ": " << c.from << " -> " << c.to;
    EXPECT_EQ(buffer.Size(), c.to);
  }
}

void FillPattern(HeapBuffer& buffer)
{
  uint8_t* bytes = static_cast<uint8_t*>(buffer.Data());
  for (size_t i = 0; i < buffer.Size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
}

bool HoldsPattern(const HeapBuffer& buffer, size_t count)
{
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer.Data());
  for (size_t i = 0; i < count; ++i)
  {
    if (bytes[i] != static_cast<uint8_t>(i * 7 + 3)) return false;
  }
  return true;
}

TEST(HeapBuffer, ResizeKeepsTheLeadingBytes)
{
  HeapBuffer buffer;
  ASSERT_TRUE(buffer.Resize(3000));
  FillPattern(buffer);
  ASSERT_TRUE(buffer.Resize(50000)); // new storage
  EXPECT_TRUE(HoldsPattern(buffer, 3000));
  FillPattern(buffer);
  ASSERT_TRUE(buffer.Resize(500, true)); // smaller storage
  EXPECT_EQ(buffer.Allocated(), 4000u);
  EXPECT_TRUE(HoldsPattern(buffer, 500));
}

TEST(HeapBuffer, FailedResizeLeavesStorageContentsAndSize)
{
  const size_t impossible[] = {HeapBuffer::kMaxBytes + 1, SIZE_MAX / 2, SIZE_MAX};
  for (size_t size : impossible)
  {
    HeapBuffer buffer;
    ASSERT_TRUE(buffer.Resize(1234));
    FillPattern(buffer);
    const void* before = buffer.Data();
    EXPECT_FALSE(buffer.Resize(size));
    EXPECT_FALSE(buffer.Resize(size, true));
    EXPECT_FALSE(buffer.Append(before, size));
    EXPECT_EQ(buffer.Data(), before);
    EXPECT_EQ(buffer.Size(), 1234u);
    EXPECT_EQ(buffer.Allocated(), 4000u);
    EXPECT_TRUE(HoldsPattern(buffer, 1234));
  }
}

TEST(HeapBuffer, DataReadsAsNoneWhileEmpty)
{
  HeapBuffer buffer;
  EXPECT_EQ(buffer.Data(), nullptr);
  ASSERT_TRUE(buffer.Resize(16));
  EXPECT_NE(buffer.Data(), nullptr);
  ASSERT_TRUE(buffer.Resize(0));
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Allocated(), 4000u);
}

TEST(HeapBuffer, AppendAddsAtTheEnd)
{
  HeapBuffer buffer(HeapBuffer::kTextGranularity);
  ASSERT_TRUE(buffer.Append("abc", 3));
  ASSERT_TRUE(buffer.Append("defg", 4));
  ASSERT_EQ(buffer.Size(), 7u);
  EXPECT_EQ(std::memcmp(buffer.Data(), "abcdefg", 7), 0);
}

TEST(DynString, EmptyReadsAsEmptyTextAndAppendingNothingChangesNothing)
{
  DynString text;
  EXPECT_STREQ(text.Get(), "");
  EXPECT_TRUE(text.Append(""));
  EXPECT_STREQ(text.Get(), "");
  EXPECT_EQ(text.Length(), 0u);
  ASSERT_TRUE(text.Set("Orvel"));
  ASSERT_TRUE(text.Append(" EQ"));
  EXPECT_STREQ(text.Get(), "Orvel EQ");
  EXPECT_EQ(text.Length(), 8u);
  ASSERT_TRUE(text.Set(""));
  EXPECT_STREQ(text.Get(), "");
}

TEST(DynString, GrowsPastManyGranules)
{
  DynString text;
  std::string expected;
  for (int i = 0; i < 200; ++i)
  {
    ASSERT_TRUE(text.Append("0123456789"));
    expected += "0123456789";
  }
  EXPECT_EQ(text.Get(), expected);
}

struct Tracked
{
  Tracked(int number, std::vector<int>& log) : id(number), destroyed(log) {}
  ~Tracked() { destroyed.push_back(id); }
  int id;
  std::vector<int>& destroyed;
};

TEST(PtrArray, AddInsertFrontAndOutOfRangeReads)
{
  int a = 1, b = 2, c = 3;
  PtrArray<int> list;
  EXPECT_EQ(list.Get(0), nullptr);
  ASSERT_TRUE(list.Add(&a));
  ASSERT_TRUE(list.Add(&b));
  ASSERT_TRUE(list.InsertFront(&c));
  ASSERT_EQ(list.Size(), 3);
  EXPECT_EQ(list.Get(0), &c);
  EXPECT_EQ(list.Get(1), &a);
  EXPECT_EQ(list.Get(2), &b);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.Get(3), nullptr);
  list.Clear();
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(list.Get(0), nullptr);
}

TEST(PtrArray, DeleteAllDestroysLastToFirst)
{
  std::vector<int> destroyed;
  PtrArray<Tracked> list;
  for (int id = 0; id < 4; ++id) list.Add(new Tracked(id, destroyed));
  list.DeleteAll();
  EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(list.Size(), 0);
}

TEST(PtrArray, HoldsMoreThanOneGranule)
{
  std::vector<int> values(3000);
  PtrArray<int> list;
  for (int& v : values) ASSERT_TRUE(list.Add(&v));
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(list.Get(i), &values[i]);
}

struct IntersectCase
{
  IRect a, b, expected;
};

TEST(IRect, IntersectionTouchingAndEmpty)
{
  const IntersectCase cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
      // a's right edge on b's left edge: a.R < b.L fails, so a zero-width result
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
      {{10, 0, 20, 10}, {0, 0, 10, 10}, {}}, // a.L >= b.R
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 10, 10, 10}},
      {{0, 10, 10, 20}, {0, 0, 10, 10}, {}}, // a.T >= b.B
      {{0, 0, 10, 10}, {30, 30, 40, 40}, {}},
      {{}, {0, 0, 10, 10}, {}},
      {{0, 0, 10, 10}, {}, {}},
  };
  for (const IntersectCase& c : cases)
  {
    const IRect r = c.a.Intersect(c.b);
    EXPECT_EQ(r, c.expected) << c.a.L << "," << c.a.T << " with " << c.b.L << "," << c.b.T;
  }
}

TEST(IRect, ContainsUsesExclusiveRightAndBottom)
{
  const IRect r{2, 3, 6, 8};
  EXPECT_TRUE(r.Contains(2, 3));
  EXPECT_TRUE(r.Contains(5, 7));
  EXPECT_FALSE(r.Contains(6, 7));
  EXPECT_FALSE(r.Contains(5, 8));
  EXPECT_FALSE(r.Contains(1, 3));
  EXPECT_FALSE(IRect().Contains(0, 0));
  EXPECT_TRUE(IRect().IsEmpty());
  EXPECT_FALSE((IRect{0, 0, 0, 1}).IsEmpty());
}

TEST(PlugMutex, IsRecursiveAndExcludesOtherThreads)
{
  PlugMutex mutex;
  std::atomic<bool> otherEntered{false};
  std::thread other;
  {
    PlugMutex::Guard outer(mutex);
    {
      PlugMutex::Guard inner(mutex); // same thread takes it again
    }
    other = std::thread(
        [&]
        {
          PlugMutex::Guard guard(mutex);
          otherEntered = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherEntered.load());
  }
  other.join();
  EXPECT_TRUE(otherEntered.load());
}

TEST(CopyText, CutsToTheFieldAndAlwaysTerminates)
{
  char field[8];
  CopyText(field, "short");
  EXPECT_STREQ(field, "short");
  CopyText(field, "exactly7");
  EXPECT_STREQ(field, "exactly");
  CopyText(field, "much longer than the field");
  EXPECT_STREQ(field, "much lo");
  CopyText(field, nullptr);
  EXPECT_STREQ(field, "");
}
} // namespace

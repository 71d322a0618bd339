// The processor's list of a block's changes: the host's queues merged in
// time order, and what happens past its capacity.
#include "host/Vst3ParameterChanges.h"
#include "vst3/ParameterChangeList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr vst3::ParamID kProgramId = 100;

TEST(ParameterChangeList, MergesQueuesInTimeOrderKeepingEachQueuesOwnOrder)
{
  Vst3ParameterChanges host;
  host.Add(3, 0, 0.1);
  host.Add(3, 40, 0.2);
  host.Add(3, 40, 0.3);
  host.Add(5, 10, 0.4);
  host.Add(5, 40, 0.5);
  host.Add(kProgramId, 7, 0.25);
  host.Add(kProgramId, 9, 0.75);
  host.Add(77, 1, 1.0);
  ParameterChangeList list;
  list.Gather(&host, 64, 10, kProgramId);
  const TimedChange expected[] = {
      {0, 3, 0.1}, {10, 5, 0.4}, {40, 3, 0.2}, {40, 3, 0.3}, {40, 5, 0.5}};
  ASSERT_EQ(5, list.Count());
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(expected[i].offset, list.Changes()[i].offset) << i;
    EXPECT_EQ(expected[i].paramIndex, list.Changes()[i].paramIndex) << i;
    EXPECT_EQ(expected[i].normalizedValue, list.Changes()[i].normalizedValue) << i;
  }
  ASSERT_TRUE(list.HasProgramChange());
  EXPECT_EQ(0.75, list.ProgramValue());
  EXPECT_EQ(0, list.LateCount());
}

TEST(ParameterChangeList, OffsetsOutsideTheBlockAreKeptWithinIt)
{
  Vst3ParameterChanges host;
  host.Add(1, -5, 0.1);
  host.Add(1, 500, 0.2);
  ParameterChangeList list;
  list.Gather(&host, 32, 10, kProgramId);
  ASSERT_EQ(2, list.Count());
  EXPECT_EQ(0, list.Changes()[0].offset);
  EXPECT_EQ(32, list.Changes()[1].offset);
}

// A long queue keeps its first points and its last: the value at the end of
// the block is the host's. Queues that find the list full apply their last
// value after the block; none is lost.
TEST(ParameterChangeList, PastItsCapacityCoalescesAndNeverDrops)
{
  const int points = ParameterChangeList::kPointsPerQueue + 36;
  Vst3ParameterChanges host;
  for (int p = 0; p < points; ++p) host.Add(2, p, p / 1000.0);
  ParameterChangeList list;
  list.Gather(&host, 512, 10, kProgramId);
  ASSERT_EQ(ParameterChangeList::kPointsPerQueue, list.Count());
  EXPECT_EQ(ParameterChangeList::kPointsPerQueue - 2, list.Changes()[list.Count() - 2].offset);
  EXPECT_EQ(points - 1, list.Changes()[list.Count() - 1].offset);
  EXPECT_EQ((points - 1) / 1000.0, list.Changes()[list.Count() - 1].normalizedValue);
}

// A host that sends a queue per point of automation, more queues than the
// parameters it has.
class QueueList final : public vst3::IParameterChanges
{
public:
  vst3::tresult queryInterface(const vst3::TUID, void**) override { return vst3::kNoInterface; }
  vst3::uint32 addRef() override { return 1; }
  vst3::uint32 release() override { return 1; }
  vst3::int32 getParameterCount() override { return static_cast<vst3::int32>(queues.size()); }
  vst3::IParamValueQueue* getParameterData(vst3::int32 index) override
  {
    return queues[index].get();
  }
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID*, vst3::int32*) override
  {
    return nullptr;
  }
  std::vector<std::unique_ptr<Vst3ParamQueue>> queues;
};

TEST(ParameterChangeList, QueuesThatFindTheListFullApplyAfterTheBlock)
{
  QueueList host;
  const int queues = ParameterChangeList::kMaxParameters + 2;
  vst3::int32 ignored = 0;
  for (int q = 0; q < queues; ++q)
  {
    host.queues.push_back(std::make_unique<Vst3ParamQueue>(static_cast<vst3::ParamID>(q % 10)));
    for (int p = 0; p < ParameterChangeList::kPointsPerQueue; ++p)
      host.queues.back()->addPoint(p, q + p / 1000.0, &ignored);
  }
  ParameterChangeList list;
  list.Gather(&host, 512, 10, kProgramId);
  EXPECT_EQ(ParameterChangeList::kCapacity, list.Count());
  ASSERT_EQ(2, list.LateCount());
  for (int i = 0; i < 2; ++i)
  {
    const int q = ParameterChangeList::kMaxParameters + i;
    EXPECT_EQ(q % 10, list.Late()[i].paramIndex);
    EXPECT_EQ(q + (ParameterChangeList::kPointsPerQueue - 1) / 1000.0,
              list.Late()[i].normalizedValue);
  }
}

} // namespace

// Whatever the host stores must come back whole: random settings and every
// preset, saved, loaded into a fresh instance and saved again, give the same
// bytes and the same values; loading reports nothing to the host as
// automation; and the data a chunk request hands out stays put until the next
// request of its kind.
#include "tests/reliability/EqParamTable.h"
#include "tests/reliability/HostedPlug.h"
#include "plug/velmarra.h"
#include "core/IStateChunk.h"
#include "tests/support/ChannelBuffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr int kRandomSets = 10000;
constexpr int kPresetCount = 30;

// The same bytes, the same plain values, and the normalised values and texts
// the definition gives for them.
void ExpectSameState(HostedPlug& loaded, const Bytes& saved)
{
  ASSERT_EQ(loaded.GetChunk(false), saved);
  ASSERT_EQ(loaded.GetChunk(true), saved);
  const std::vector<double> values = ValuesOf(saved);
  ASSERT_EQ(values.size(), size_t(ParamCount));
  for (int i = 0; i < ParamCount; ++i)
  {
    ASSERT_TRUE(InRange(i, values[i])) << EqParams()[i].name << " " << values[i];
    ASSERT_EQ(loaded.Get(i), NormalizedOf(i, values[i])) << EqParams()[i].name;
    ASSERT_EQ(loaded.Display(i), DisplayOf(i, values[i])) << EqParams()[i].name;
  }
}

// Saves the source's state through one kind of chunk and loads it into the
// target through the other or the same kind.
void ExpectRoundTrip(HostedPlug& source, HostedPlug& target, bool saveBank, bool loadBank)
{
  const Bytes saved = source.GetChunk(saveBank);
  ASSERT_EQ(saved.size(), size_t(kStateChunkHeaderSize) + 8u * ParamCount);
  ASSERT_EQ(target.SetChunk(loadBank, saved), 1);
  ExpectSameState(target, saved);
  ASSERT_EQ(target.Host().Count(audioMasterAutomate), 0) << "loading was reported as automation";
}

// Instances to load into. A new one costs about half a millisecond, most of
// it in first touching the editor's back buffer, which made ten thousand
// rounds take ten seconds; so most rounds load into a small pool reset to
// the defaults, and every hundredth into a new instance.
class Targets
{
public:
  HostedPlug& For(int round)
  {
    if (round % 100 == 0)
    {
      fresh = std::make_unique<HostedPlug>();
      return *fresh;
    }
    HostedPlug& target = pool[round % kPoolSize];
    target.SetChunk(false, ChunkOf({0, 0, 0, 2, 0, 3, 0, 0, 0, 0}));
    return target;
  }

private:
  static constexpr int kPoolSize = 4;
  HostedPlug pool[kPoolSize];
  std::unique_ptr<HostedPlug> fresh;
};

} // namespace

TEST(StateRoundTrip, RandomSettingsComeBackByteForByte)
{
  std::mt19937 rng(20000);
  std::uniform_real_distribution<float> normalized(0.0f, 1.0f);
  HostedPlug source;
  Targets targets;
  for (int round = 0; round < kRandomSets; ++round)
  {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const bool saveBank = rng() % 2 == 0;
    const bool loadBank = rng() % 2 == 0;
    if (round % 2 == 0)
    {
      // Normalised values as a host's automation sends them.
      for (int i = 0; i < ParamCount; ++i) source.Set(i, normalized(rng));
    }
    else
    {
      // Plain values as a stored project holds them, any value in range.
      std::vector<double> values;
      for (int i = 0; i < ParamCount; ++i) values.push_back(RandomPlain(i, rng));
      const Bytes constructed = ChunkOf(values);
      ASSERT_EQ(source.SetChunk(rng() % 2 == 0, constructed), 1);
      ASSERT_EQ(source.GetChunk(saveBank), constructed);
    }
    ExpectRoundTrip(source, targets.For(round), saveBank, loadBank);
  }
  EXPECT_EQ(source.Host().Count(audioMasterAutomate), 0);
}

// Each preset is given its own settings, then every one is selected again,
// checked against what it was given and carried to a fresh instance.
TEST(StateRoundTrip, EveryPresetComesBackByteForByte)
{
  std::mt19937 rng(30);
  HostedPlug plug;
  HostedPlug target;
  std::vector<std::vector<double>> given(kPresetCount);
  for (int preset = 0; preset < kPresetCount; ++preset)
  {
    plug.Dispatch(effSetProgram, 0, preset);
    ASSERT_EQ(plug.Dispatch(effGetProgram), preset);
    for (int i = 0; i < ParamCount; ++i)
      plug.Set(i, std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
    given[preset] = plug.Values();
  }
  for (int preset = kPresetCount - 1; preset >= 0; --preset)
  {
    SCOPED_TRACE(testing::Message() << "preset " << preset);
    plug.Dispatch(effSetProgram, 0, preset);
    ASSERT_EQ(plug.Values(), given[preset]);
    ExpectRoundTrip(plug, target, true, true);
    HostedPlug fresh;
    ExpectRoundTrip(plug, fresh, false, false);
  }
  EXPECT_EQ(plug.Host().Count(audioMasterAutomate), 0);
}

// The host may read the data of one chunk while it asks for the other: a
// program request leaves the bank chunk's bytes where they were, and the
// reverse; so do parameter changes, preset switches and audio.
TEST(StateRoundTrip, ChunkDataStaysValidUntilTheNextRequestOfItsKind)
{
  HostedPlug plug;
  plug.SetChunk(false, ChunkOf({1, 2, -3.5, 4, 5.5, 6, -7, 8, 9, 1}));
  void* bank = nullptr;
  const VstIntPtr bankSize = plug.Dispatch(effGetChunk, 0, 0, &bank);
  ASSERT_GT(bankSize, 0);
  const Bytes bankBytes(static_cast<std::uint8_t*>(bank),
                        static_cast<std::uint8_t*>(bank) + bankSize);

  auto bankUnchanged = [&] { return std::memcmp(bank, bankBytes.data(), bankBytes.size()) == 0; };
  // Requests of the other kind and calls that are no chunk request at all.
  std::mt19937 rng(5);
  void* program = nullptr;
  for (int i = 0; i < 200; ++i)
  {
    switch (i % 4)
    {
      case 0: ASSERT_GT(plug.Dispatch(effGetChunk, 1, 0, &program), 0); break;
      case 1:
      {
        std::vector<double> values;
        for (int p = 0; p < ParamCount; ++p) values.push_back(RandomPlain(p, rng));
        ASSERT_EQ(plug.SetChunk(false, ChunkOf(values)), 1);
        break;
      }
      case 2:
        plug.Set(i % ParamCount, 0.25f);
        plug.Dispatch(effSetProgram, 0, i % kPresetCount);
        break;
      default:
      {
        ChannelBuffers<float> channels(2, 64);
        plug.Effect()->processReplacing(plug.Effect(), channels.Arrays(), channels.Arrays(), 64);
        break;
      }
    }
    ASSERT_TRUE(bankUnchanged()) << "after call " << i;
  }

  // And the other way round.
  ASSERT_GT(plug.Dispatch(effGetChunk, 1, 0, &program), 0);
  const Bytes programBytes = plug.GetChunk(false);
  ASSERT_GT(plug.Dispatch(effGetChunk, 1, 0, &program), 0);
  for (int i = 0; i < 50; ++i)
  {
    plug.Set(i % ParamCount, 0.75f);
    ASSERT_GT(plug.Dispatch(effGetChunk, 0, 0, &bank), 0);
    ASSERT_EQ(plug.SetChunk(true, ChunkOf({0, 0, 1, 1, 2, 2, 3, 3, 4, 0})), 1);
    ASSERT_EQ(std::memcmp(program, programBytes.data(), programBytes.size()), 0)
        << "after call " << i;
  }
}

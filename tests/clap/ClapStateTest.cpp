// The state through the host's streams: the VST 2.4 module's chunk, taken
// and given in small pieces, while active and processing too; streams that
// end early, fail or lie get false and change nothing.
#include "host/VstPlugin.h"
#include "tests/clap/ClapTestModule.h"
#include "tests/support/ChannelBuffers.h"

#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace
{

// The chunk as its format defines it: two little-endian int32 words, then
// one little-endian double per parameter.
std::vector<uint8_t> ChunkOf(const std::vector<double>& values)
{
  std::vector<uint8_t> bytes;
  auto put = [&bytes](uint64_t word, int size)
  {
    for (int i = 0; i < size; ++i) bytes.push_back(uint8_t(word >> (8 * i)));
  };
  put(0x70666674u, 4);
  put(0x10000u, 4);
  for (double v : values)
  {
    uint64_t word;
    std::memcpy(&word, &v, sizeof word);
    put(word, 8);
  }
  return bytes;
}

const std::vector<double> kSettings = {3, 1, 9.5, 4, -12, 5, 4.25, -7, -3.5, 1};

std::vector<double> Values(const ClapPlugin& clap)
{
  std::vector<double> values;
  for (int p = 0; p < ParamCount; ++p) values.push_back(clap.Value(p));
  return values;
}

std::vector<double> Defaults()
{
  std::vector<double> values;
  for (const EqParameterRow& row : kEqParameters) values.push_back(row.defaultValue);
  return values;
}

using ClapState = ClapTest;

TEST_F(ClapState, SavesTheChunkInAnyPieceSizeTheSameEachTime)
{
  std::vector<uint8_t> whole, pieces;
  ASSERT_TRUE(clap->SaveState(whole));
  EXPECT_EQ(whole, ChunkOf(Defaults()));
  ASSERT_TRUE(clap->LoadState(ChunkOf(kSettings), 3));
  EXPECT_EQ(Values(*clap), kSettings);
  ASSERT_TRUE(clap->SaveState(pieces, 7));
  EXPECT_EQ(pieces, ChunkOf(kSettings));
  ASSERT_TRUE(clap->SaveState(whole));
  EXPECT_EQ(whole, pieces);
  EXPECT_EQ(clap->ValueRescans(), 1);
}

TEST_F(ClapState, MovesBetweenTheVstModuleAndTheClapBothWays)
{
  std::string error;
  std::unique_ptr<VstPlugin> vst = VstPlugin::Load(kVstModulePath, error);
  ASSERT_TRUE(vst) << error;
  vst->Open();
  for (int p = 0; p < ParamCount; ++p) vst->SetParameter(p, float(0.1 * (p + 1)));
  const std::vector<uint8_t> fromVst = vst->GetChunk(ChunkKind::Program);
  ASSERT_TRUE(clap->LoadState(fromVst));
  for (int p = 0; p < ParamCount; ++p)
    EXPECT_EQ(clap->ValueText(p, clap->Value(p)).rfind(vst->ParameterDisplay(p), 0), 0u) << p;
  std::vector<uint8_t> fromClap;
  ASSERT_TRUE(clap->SaveState(fromClap));
  EXPECT_EQ(fromClap, fromVst);

  ASSERT_TRUE(clap->LoadState(ChunkOf(kSettings)));
  ASSERT_TRUE(clap->SaveState(fromClap));
  EXPECT_EQ(vst->SetChunk(ChunkKind::Program, fromClap), 1);
  EXPECT_EQ(vst->GetChunk(ChunkKind::Program), ChunkOf(kSettings));
}

TEST_F(ClapState, ValuesOutsideTheRangeAreLimitedOnLoad)
{
  const double nan = std::nan("");
  ASSERT_TRUE(clap->LoadState(ChunkOf({-4, 99, 50, 2.5, -1e300, 6, nan, 0, 11, 3})));
  EXPECT_EQ(Values(*clap), (std::vector<double>{0, 3, 20, 2.5, -20, 6, -20, 0, 10, 1}));
}

// A stream whose read answers as the test says, whatever the buffer.
struct ScriptedRead
{
  std::vector<uint8_t> bytes;
  int64_t claim = 0; // > 0: claims this many bytes per call
  bool fail = false;
  size_t at = 0;

  static int64_t Read(const clap_istream_t* stream, void* buffer, uint64_t size)
  {
    auto* self = static_cast<ScriptedRead*>(stream->ctx);
    if (self->fail && self->at > 0) return -1;
    const size_t count = std::min<size_t>(size_t(size), self->bytes.size() - self->at);
    std::memcpy(buffer, self->bytes.data() + self->at, count);
    self->at += count;
    if (self->fail) return int64_t(count);
    return self->claim > 0 && count > 0 ? self->claim : int64_t(count);
  }
};

TEST_F(ClapState, StreamsThatEndEarlyFailOrLieChangeNothing)
{
  ASSERT_TRUE(clap->LoadState(ChunkOf(kSettings)));
  std::vector<uint8_t> wrongMagic = ChunkOf(Defaults());
  wrongMagic[0] ^= 1;
  std::vector<uint8_t> random(1 << 20);
  std::mt19937 generator(5);
  for (uint8_t& b : random) b = uint8_t(generator());
  const struct
  {
    const char* name;
    std::vector<uint8_t> bytes;
  } refused[] = {
      {"empty", {}},
      {"header only", ChunkOf({})},
      {"nine values", ChunkOf({0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"wrong magic", wrongMagic},
      {"a megabyte of noise", random},
  };
  for (const auto& r : refused) EXPECT_FALSE(clap->LoadState(r.bytes, 5)) << r.name;

  ScriptedRead failing{ChunkOf(Defaults()), 0, true};
  ScriptedRead lying{ChunkOf(Defaults()), 1 << 20, false};
  for (ScriptedRead* script : {&failing, &lying})
  {
    const clap_istream_t stream{script, ScriptedRead::Read};
    EXPECT_FALSE(clap->State()->load(&clap->Plugin(), &stream));
  }
  const clap_istream_t noRead{nullptr, nullptr};
  EXPECT_FALSE(clap->State()->load(&clap->Plugin(), &noRead));
  EXPECT_FALSE(clap->State()->load(&clap->Plugin(), nullptr));
  EXPECT_EQ(Values(*clap), kSettings);
  // Trailing bytes after a whole chunk are not ours to judge.
  std::vector<uint8_t> longer = ChunkOf(Defaults());
  longer.resize(longer.size() + 5, 0xEE);
  EXPECT_TRUE(clap->LoadState(longer));
  EXPECT_EQ(Values(*clap), Defaults());
}

int64_t RefuseWrite(const clap_ostream_t*, const void*, uint64_t)
{
  return 0;
}

int64_t FailWrite(const clap_ostream_t*, const void*, uint64_t)
{
  return -1;
}

TEST_F(ClapState, SavingToAStreamThatTakesNothingFails)
{
  for (auto write : {RefuseWrite, FailWrite})
  {
    const clap_ostream_t stream{nullptr, write};
    EXPECT_FALSE(clap->State()->save(&clap->Plugin(), &stream));
  }
  EXPECT_FALSE(clap->State()->save(&clap->Plugin(), nullptr));
}

// Hosts load state while their audio thread runs: each block sees one whole
// state or the other, never a mix.
TEST_F(ClapState, LoadsWhileProcessingOnAnotherThread)
{
  constexpr int kFrames = 64;
  ASSERT_TRUE(clap->Activate(48000, 1, kFrames));
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio(
      [&]
      {
        clap->StartProcessing();
        ChannelBuffers<float> in(2, kFrames, 0.25), out(2, kFrames);
        while (!stop)
        {
          clap->ProcessWithEvents(in.Arrays(), out.Arrays(), kFrames);
          ++blocks;
        }
        clap->StopProcessing();
      });
  std::vector<double> other = kSettings;
  other[ParamGain] = 6;
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(clap->LoadState(ChunkOf(i % 2 ? kSettings : other)));
  while (blocks < 10) std::this_thread::yield();
  stop = true;
  audio.join();
  EXPECT_EQ(Values(*clap), kSettings);
}

} // namespace

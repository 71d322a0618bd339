// State through the VST3 bundle: the VST 2.4 build's chunk in both
// directions, read from the stream's position in pieces of any size, and
// nothing changed by what is not a state.
#include "host/Vst3MemoryStream.h"
#include "tests/vst3/BothFormats.h"

#include <random>

namespace
{

using namespace vst3;

class Vst3State : public BothFormats
{
protected:
  // Values away from the defaults, each exact as a VST 2.4 float.
  static void SetAwayFromDefaults(HostedPlugin& plugin)
  {
    const float values[ParamCount] = {0.4f, 0.75f,  0.625f, 0.2f,    0.125f,
                                      1.0f, 0.875f, 0.25f,  0.9375f, 1.0f};
    for (int p = 0; p < ParamCount; ++p) plugin.SetNormalizedValue(p, values[p]);
  }

  // The processor's state as its getState writes it.
  static std::vector<uint8_t> ProcessorState(Vst3Plugin& plugin)
  {
    Vst3MemoryStream stream;
    EXPECT_EQ(kResultOk, plugin.Component()->getState(&stream));
    return stream.Bytes();
  }
};

TEST_F(Vst3State, Vst2StateLoadsInVst3AndComesBackTheSame)
{
  auto vst2 = NewVst2();
  auto vst3 = NewVst3();
  vst2->Start(48000, 512, 2);
  SetAwayFromDefaults(*vst2);
  const std::vector<uint8_t> saved = vst2->SaveStateBytes();
  ASSERT_EQ(88u, saved.size());
  ASSERT_TRUE(vst3->LoadStateBytes(saved));
  EXPECT_EQ(saved, vst3->SaveStateBytes());
  for (int p = 0; p < ParamCount; ++p)
    EXPECT_EQ(vst2->NormalizedValue(p), static_cast<float>(vst3->NormalizedValue(p)))
        << "the controller took parameter " << p;
}

TEST_F(Vst3State, Vst3StateLoadsInVst2AndComesBackTheSame)
{
  auto vst2 = NewVst2();
  auto vst3 = NewVst3();
  vst3->Start(48000, 512, 2);
  SetAwayFromDefaults(*vst3);
  ASSERT_TRUE(vst3->ProcessFloat(nullptr, nullptr, 0));
  const std::vector<uint8_t> saved = vst3->SaveStateBytes();
  ASSERT_TRUE(vst2->LoadStateBytes(saved));
  EXPECT_EQ(saved, vst2->SaveStateBytes());
}

// Hosts hand out parts of bigger files: the state is read from where the
// stream stands, no further than the state goes, in whatever pieces the
// stream gives.
TEST_F(Vst3State, ReadsFromTheStreamsPositionInShortPieces)
{
  auto source = NewVst2();
  SetAwayFromDefaults(*source);
  const std::vector<uint8_t> saved = source->SaveStateBytes();
  std::vector<uint8_t> file = {1, 2, 3, 4, 5};
  file.insert(file.end(), saved.begin(), saved.end());
  file.insert(file.end(), {9, 9, 9});
  for (int piece : {1, 3, 7, 64, 0})
  {
    auto vst3 = NewVst3();
    Vst3MemoryStream stream(file, piece);
    stream.seek(5, kIBSeekSet, nullptr);
    ASSERT_EQ(kResultOk, vst3->Component()->setState(&stream)) << "pieces of " << piece;
    EXPECT_EQ(5 + saved.size(), stream.Position());
    EXPECT_EQ(saved, ProcessorState(*vst3));

    Vst3MemoryStream written(std::vector<uint8_t>{7, 7});
    written.seek(2, kIBSeekSet, nullptr);
    ASSERT_EQ(kResultOk, vst3->Component()->getState(&written));
    EXPECT_EQ(std::vector<uint8_t>(written.Bytes().begin() + 2, written.Bytes().end()), saved);
  }
}

// Every length up to a few hundred bytes of random content, and every cut
// of a good state: refused, and the state is as it was, in the processor
// and in the controller.
TEST_F(Vst3State, AnythingButAWholeStateIsRefusedAndChangesNothing)
{
  auto source = NewVst2();
  SetAwayFromDefaults(*source);
  const std::vector<uint8_t> good = source->SaveStateBytes();
  auto vst3 = NewVst3();
  const std::vector<uint8_t> before = ProcessorState(*vst3);
  std::mt19937 random(42);
  std::vector<std::vector<uint8_t>> bad;
  for (size_t length = 0; length <= 300; ++length)
  {
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    bad.push_back(bytes);
    if (length < good.size()) bad.emplace_back(good.begin(), good.begin() + length);
  }
  for (const std::vector<uint8_t>& bytes : bad)
  {
    Vst3MemoryStream forProcessor(bytes), forController(bytes);
    EXPECT_EQ(kResultFalse, vst3->Component()->setState(&forProcessor)) << bytes.size();
    EXPECT_EQ(kResultFalse, vst3->Controller()->setComponentState(&forController));
  }
  EXPECT_EQ(before, ProcessorState(*vst3));
  auto fresh = NewVst3();
  for (int p = 0; p < ParamCount; ++p)
    EXPECT_EQ(fresh->NormalizedValue(p), vst3->NormalizedValue(p));
}

TEST_F(Vst3State, NullStreamsAreRefused)
{
  auto vst3 = NewVst3();
  EXPECT_NE(kResultOk, vst3->Component()->setState(nullptr));
  EXPECT_NE(kResultOk, vst3->Component()->getState(nullptr));
  EXPECT_NE(kResultOk, vst3->Controller()->setComponentState(nullptr));
}

// State calls come on the UI thread while the processor runs.
TEST_F(Vst3State, LoadsWhileProcessing)
{
  auto source = NewVst2();
  SetAwayFromDefaults(*source);
  const std::vector<uint8_t> saved = source->SaveStateBytes();
  auto vst3 = NewVst3();
  ASSERT_TRUE(vst3->Start(44100, 256, 2));
  ASSERT_TRUE(vst3->ProcessFloat(nullptr, nullptr, 0));
  ASSERT_TRUE(vst3->LoadStateBytes(saved));
  ASSERT_TRUE(vst3->ProcessFloat(nullptr, nullptr, 0));
  EXPECT_EQ(saved, vst3->SaveStateBytes());
}

} // namespace

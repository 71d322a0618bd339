#include "tests/support/AllocationCounter.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/core/TestPlug.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using FloatBuffers = ChannelBuffers<float>;
using DoubleBuffers = ChannelBuffers<double>;

// Remembers across blocks, so a lost, repeated or shifted frame changes
// every later output sample.
class SmoothingPlug : public TestPlug
{
public:
  explicit SmoothingPlug(const char* channelIO = "2-2") : TestPlug(channelIO) {}
  void ProcessBlock(double** inputs, double** outputs, int frames) override
  {
    for (int c = 0; c < OutputChannelCount(); ++c)
    {
      for (int f = 0; f < frames; ++f)
      {
        const double x = c < InputChannelCount() ? inputs[c][f] : 0.0;
        memory[c] = 0.5 * memory[c] + 0.5 * x + 1e-4 * static_cast<double>(frame + f);
        outputs[c][f] = memory[c];
      }
    }
    frame += frames;
  }

private:
  double memory[8] = {};
  long long frame = 0;
};

void ConnectAll(IPlugBase& plug)
{
  plug.ConnectInputs(0, plug.InputChannelCount(), true);
  plug.ConnectOutputs(0, plug.OutputChannelCount(), true);
}

// As the adapter leaves a plug-in: every channel connected, scratch sized.
void Prepare(IPlugBase& plug, int blockSize)
{
  plug.SetBlockSize(blockSize);
  ConnectAll(plug);
}

TEST(IPlugBase, ConstructionSetsIdentityAndDefaults)
{
  TestPlug plug("1-1 2-2", 3, 4);
  EXPECT_STREQ(plug.EffectName(), "Test Effect");
  EXPECT_STREQ(plug.ProductName(), "");
  EXPECT_STREQ(plug.VendorName(), "Test Vendor");
  EXPECT_EQ(plug.VendorVersion(), 0x10203);
  EXPECT_EQ(plug.UniqueID(), 0x376B7133);
  EXPECT_EQ(plug.VendorCode(), 0x54617276);
  EXPECT_EQ(plug.IdentifiedHost(), HostNotIdentified);
  EXPECT_EQ(plug.HostVersion(), 0);
  EXPECT_EQ(plug.SampleRate(), 44100.0);
  EXPECT_EQ(plug.BlockSize(), 0);
  EXPECT_EQ(plug.Latency(), 0);
  EXPECT_EQ(plug.Editor(), nullptr);
  EXPECT_EQ(plug.CurrentPresetIndex(), 0);
  ASSERT_EQ(plug.ParameterCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(plug.Parameter(i)->GetKind(), IParameter::KindUnset);
  EXPECT_EQ(plug.Parameter(-1), nullptr);
  EXPECT_EQ(plug.Parameter(3), nullptr);
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_FALSE(plug.IsInputConnected(i));
    EXPECT_FALSE(plug.IsOutputConnected(i));
  }
}

TEST(IPlugBase, NamesAreCutToTheirFields)
{
  const std::string longName(200, 'e');
  TestPlug plug("1-1", 0, 0, longName.c_str());
  EXPECT_EQ(std::string(plug.EffectName()), longName.substr(0, 127));
}

struct ChannelCase
{
  const char* text;
  std::vector<std::pair<int, int>> pairs;
  int inputs;
  int outputs;
};

TEST(IPlugBase, ChannelTextGivesPairsAndChannels)
{
  const ChannelCase cases[] = {
      {"1-1 2-2", {{1, 1}, {2, 2}}, 2, 2},
      {"2-2", {{2, 2}}, 2, 2},
      {"1-2", {{1, 2}}, 1, 2},
      {"4-2 1-6", {{4, 2}, {1, 6}}, 4, 6},
      {"0-2 2-2 1-1", {{0, 2}, {2, 2}, {1, 1}}, 2, 2},
  };
  for (const ChannelCase& c : cases)
  {
    TestPlug plug(c.text);
    ASSERT_EQ(plug.ChannelPairCount(), static_cast<int>(c.pairs.size())) << c.text;
    for (int i = 0; i < plug.ChannelPairCount(); ++i)
    {
      EXPECT_EQ(plug.ChannelPairAt(i)->nIn, c.pairs[i].first) << c.text;
      EXPECT_EQ(plug.ChannelPairAt(i)->nOut, c.pairs[i].second) << c.text;
    }
    EXPECT_EQ(plug.InputChannelCount(), c.inputs) << c.text;
    EXPECT_EQ(plug.OutputChannelCount(), c.outputs) << c.text;
  }
}

TEST(IPlugBaseDeathTest, MalformedChannelTextStopsConstruction)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* malformed[] = {"", "2", "a-b", "1-1 x", "1-1 "};
  for (const char* text : malformed)
  {
    EXPECT_DEATH({ TestPlug plug(text); }, "channel I/O") << '"' << text << '"';
  }
}

TEST(IPlugBase, LegalIOMatchesDeclaredPairs)
{
  TestPlug plug("1-1 2-2");
  const struct
  {
    int nIn, nOut;
    bool legal;
  } cases[] = {{1, -1, true}, {2, -1, true}, {3, -1, false}, {1, 1, true},
               {2, 2, true},  {1, 2, false}, {0, -1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(plug.LegalIO(c.nIn, c.nOut), c.legal) << c.nIn << "-" << c.nOut;
}

TEST(IPlugBase, ConnectStopsAtTheChannelCount)
{
  TestPlug plug("4-4");
  plug.ConnectInputs(1, 10, true);
  plug.ConnectOutputs(-3, 5, true); // channels 0 and 1
  const bool inputs[] = {false, true, true, true};
  const bool outputs[] = {true, true, false, false};
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_EQ(plug.IsInputConnected(i), inputs[i]) << i;
    EXPECT_EQ(plug.IsOutputConnected(i), outputs[i]) << i;
  }
  EXPECT_FALSE(plug.IsInputConnected(4));
  EXPECT_FALSE(plug.IsOutputConnected(-1));
  plug.ConnectInputs(0, INT_MAX, false);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(plug.IsInputConnected(i));
}

TEST(IPlugBase, RestrictToStereoTouchesOnlyChannelsAfterTheFirstTwo)
{
  TestPlug wide("4-4");
  ConnectAll(wide);
  wide.ConnectOutputs(0, 4, false);
  wide.RestrictToStereo();
  const bool inputs[] = {true, true, false, false};
  const bool outputs[] = {false, false, true, true};
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_EQ(wide.IsInputConnected(i), inputs[i]) << i;
    EXPECT_EQ(wide.IsOutputConnected(i), outputs[i]) << i;
  }

  TestPlug stereo("1-1 2-2");
  stereo.ConnectInputs(0, 2, true);
  stereo.RestrictToStereo();
  EXPECT_TRUE(stereo.IsInputConnected(1));
  EXPECT_FALSE(stereo.IsOutputConnected(0));
}

TEST(IPlugBase, FloatPathSkipsADisconnectedInput)
{
  TestPlug plug("2-2");
  Prepare(plug, 8);
  plug.ConnectInputs(1, 1, false);
  FloatBuffers in(1, 8); // only one host array: input 1 must not consume one
  in.FillTones();
  FloatBuffers out(2, 8, 9.0);
  plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), 8, false);

  ASSERT_EQ(plug.processedFrames, std::vector<int>{8});
  for (int f = 0; f < 8; ++f)
  {
    EXPECT_EQ(plug.seenInputSamples[0][f], in.samples[0][f]);
    EXPECT_EQ(plug.seenInputSamples[1][f], 0.0); // its zeroed scratch
    EXPECT_EQ(out.samples[0][f], in.samples[0][f]);
    EXPECT_EQ(out.samples[1][f], 0.0);
  }
}

TEST(IPlugBase, FloatPathWritesOnlyConnectedOutputs)
{
  TestPlug plug("2-2");
  Prepare(plug, 4);
  plug.ConnectOutputs(0, 1, false);
  FloatBuffers in(2, 4);
  in.FillTones();
  FloatBuffers out(1, 4, 9.0); // the host's only output goes to channel 1
  plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), 4, false);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(out.samples[0][f], in.samples[1][f]);
}

TEST(IPlugBase, StepwiseFloatPathReplacesOrAdds)
{
  TestPlug plug("1-1");
  Prepare(plug, 4);
  FloatBuffers in(1, 4, 0.25);
  FloatBuffers out(1, 4, 0.5);
  plug.BindInputs(0, 1, in.Arrays(), 4);
  plug.BindOutputs(0, 1, out.Arrays());
  plug.RunBlockAdding(4);
  for (float s : out.samples[0]) EXPECT_EQ(s, 0.75f);
  plug.RunBlockReplacing(4);
  for (float s : out.samples[0]) EXPECT_EQ(s, 0.25f);
}

TEST(IPlugBase, StepwiseFloatPathCutsBlocksLongerThanTheBlockSize)
{
  TestPlug plug("1-1");
  Prepare(plug, 4);
  FloatBuffers in(1, 10, 0.25);
  FloatBuffers out(1, 10, 0.5);
  plug.BindInputs(0, 1, in.Arrays(), 10);
  plug.BindOutputs(0, 1, out.Arrays());
  plug.RunBlockReplacing(10);
  EXPECT_EQ(plug.processedFrames, std::vector<int>{4});
  for (int f = 0; f < 10; ++f) EXPECT_EQ(out.samples[0][f], f < 4 ? 0.25f : 0.5f) << f;
}

TEST(IPlugBase, AddingRoundsEachSampleToFloatBeforeTheSum)
{
  class ConstantPlug : public TestPlug
  {
  public:
    ConstantPlug() : TestPlug("1-1") {}
    void ProcessBlock(double**, double** outputs, int frames) override
    {
      for (int f = 0; f < frames; ++f) outputs[0][f] = 1.0 + std::ldexp(1.0, -30);
    }
  } plug;
  Prepare(plug, 1);
  FloatBuffers in(1, 1);
  FloatBuffers out(1, 1, std::ldexp(1.0, -24));
  plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), 1, true);
  // 1 + 2^-30 becomes 1.0f, and 1.0f + 2^-24 is a tie that rounds to 1.0f;
  // a sum formed in double would have ended above the tie, at 1 + 2^-23.
  EXPECT_EQ(out.samples[0][0], 1.0f);
}

TEST(IPlugBase, DoublePathHandsHostArraysThrough)
{
  TestPlug plug("2-2");
  Prepare(plug, 16);
  plug.ConnectInputs(1, 1, false);
  DoubleBuffers in(1, 16);
  in.FillTones();
  DoubleBuffers out(2, 16, 9.0);
  plug.ProcessDoubleBlock(in.Arrays(), out.Arrays(), 16);
  ASSERT_EQ(plug.seenInputs.size(), 2u);
  EXPECT_EQ(plug.seenInputs[0], in.pointers[0]);
  EXPECT_NE(plug.seenInputs[1], in.pointers[0]);
  EXPECT_EQ(plug.seenOutputs[0], out.pointers[0]);
  EXPECT_EQ(plug.seenOutputs[1], out.pointers[1]);
  for (int f = 0; f < 16; ++f)
  {
    EXPECT_EQ(plug.seenInputSamples[1][f], 0.0);
    EXPECT_EQ(out.samples[0][f], in.samples[0][f]);
    EXPECT_EQ(out.samples[1][f], 0.0);
  }
}

TEST(IPlugBase, ChannelDisconnectedAfterADoubleBlockFallsBackToItsScratch)
{
  TestPlug plug("2-2");
  Prepare(plug, 8);
  DoubleBuffers first(2, 8, 0.5);
  DoubleBuffers out(2, 8);
  plug.ProcessDoubleBlock(first.Arrays(), out.Arrays(), 8);
  plug.ConnectInputs(1, 1, false);
  DoubleBuffers second(1, 8, 0.25);
  plug.ProcessDoubleBlock(second.Arrays(), out.Arrays(), 8);
  EXPECT_NE(plug.seenInputs[1], first.pointers[1]);
  EXPECT_EQ(plug.seenInputSamples[1], std::vector<double>(8, 0.0));
}

TEST(IPlugBase, DefaultProcessBlockCopiesThenSilences)
{
  TestPlug plug("1-2");
  Prepare(plug, 8);
  DoubleBuffers in(1, 8);
  in.FillTones();
  DoubleBuffers out(2, 8, 9.0);
  plug.ProcessDoubleBlock(in.Arrays(), out.Arrays(), 8);
  EXPECT_EQ(out.samples[0], in.samples[0]);
  EXPECT_EQ(out.samples[1], std::vector<double>(8, 0.0));
}

enum class Path
{
  FloatReplacing,
  FloatAdding,
  Double
};

// Runs frames through a fresh plug-in in one host call, after a first block
// so that the channels carry state into it.
std::vector<std::vector<double>> Render(Path path, int blockSize, int frames, bool monoInput)
{
  SmoothingPlug plug;
  Prepare(plug, blockSize);
  if (monoInput) plug.ConnectInputs(1, 1, false);
  const int hostInputs = monoInput ? 1 : 2;
  std::vector<std::vector<double>> result;
  if (path == Path::Double)
  {
    DoubleBuffers in(hostInputs, frames);
    in.FillTones();
    DoubleBuffers out(2, frames);
    plug.ProcessDoubleBlock(in.Arrays(), out.Arrays(), frames);
    for (auto& channel : out.samples) result.emplace_back(channel.begin(), channel.end());
  }
  else
  {
    const bool adding = path == Path::FloatAdding;
    FloatBuffers in(hostInputs, frames);
    in.FillTones();
    FloatBuffers out(2, frames, 0.125);
    plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), frames, adding);
    for (auto& channel : out.samples) result.emplace_back(channel.begin(), channel.end());
  }
  return result;
}

TEST(IPlugBase, HostBlocksLongerThanTheBlockSizeLoseNothing)
{
  const struct
  {
    int blockSize;
    int frames;
  } cases[] = {{7, 100}, {1, 5}, {64, 64}, {64, 65}, {1024, 3000}, {3, 2}};
  const Path paths[] = {Path::FloatReplacing, Path::FloatAdding, Path::Double};
  for (const auto& c : cases)
  {
    for (Path path : paths)
    {
      for (bool mono : {false, true})
      {
        const auto reference = Render(path, 4096, c.frames, mono);
        const auto pieces = Render(path, c.blockSize, c.frames, mono);
        EXPECT_EQ(pieces, reference) << "block " << c.blockSize << ", frames " << c.frames
                                     << ", path " << static_cast<int>(path) << ", mono " << mono;
      }
    }
  }
}

TEST(IPlugBase, EveryProcessBlockCallFitsTheBlockSize)
{
  const Path paths[] = {Path::FloatReplacing, Path::FloatAdding, Path::Double};
  for (Path path : paths)
  {
    TestPlug plug("2-2");
    Prepare(plug, 4);
    plug.ConnectInputs(1, 1, false);
    FloatBuffers in(1, 10);
    FloatBuffers out(2, 10);
    DoubleBuffers inD(1, 10);
    DoubleBuffers outD(2, 10);
    if (path == Path::Double)
      plug.ProcessDoubleBlock(inD.Arrays(), outD.Arrays(), 10);
    else
      plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), 10, path == Path::FloatAdding);
    EXPECT_EQ(plug.processedFrames, (std::vector<int>{4, 4, 2})) << static_cast<int>(path);
  }
}

TEST(IPlugBase, WithoutABlockSizeReplacingWritesSilenceAndAddingLeavesOutputs)
{
  TestPlug plug("2-2"); // block size 0: no scratch at all
  ConnectAll(plug);
  FloatBuffers in(2, 300, 0.5);
  FloatBuffers replaced(2, 300, 9.0);
  plug.ProcessFloatBlock(in.Arrays(), replaced.Arrays(), 300, false);
  FloatBuffers added(2, 300, 9.0);
  plug.ProcessFloatBlock(in.Arrays(), added.Arrays(), 300, true);
  DoubleBuffers inD(2, 300, 0.5);
  DoubleBuffers outD(2, 300, 9.0);
  plug.ProcessDoubleBlock(inD.Arrays(), outD.Arrays(), 300);
  EXPECT_TRUE(plug.processedFrames.empty());
  for (int c = 0; c < 2; ++c)
  {
    EXPECT_EQ(replaced.samples[c], std::vector<float>(300, 0.0f));
    EXPECT_EQ(added.samples[c], std::vector<float>(300, 9.0f));
    EXPECT_EQ(outD.samples[c], std::vector<double>(300, 0.0));
  }
}

TEST(IPlugBase, NoFramesOrNoHostArraysTouchNothing)
{
  TestPlug plug("2-2");
  Prepare(plug, 16);
  FloatBuffers in(2, 16, 0.5);
  FloatBuffers out(2, 16, 9.0);
  DoubleBuffers inD(2, 16, 0.5);
  DoubleBuffers outD(2, 16, 9.0);
  for (int frames : {0, -1, INT_MIN})
  {
    plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), frames, false);
    plug.ProcessDoubleBlock(inD.Arrays(), outD.Arrays(), frames);
  }
  plug.ProcessFloatBlock(nullptr, out.Arrays(), 16, false);
  plug.ProcessFloatBlock(in.Arrays(), nullptr, 16, false);
  plug.ProcessDoubleBlock(nullptr, outD.Arrays(), 16);
  plug.ProcessDoubleBlock(inD.Arrays(), nullptr, 16);
  EXPECT_TRUE(plug.processedFrames.empty());
  for (int c = 0; c < 2; ++c)
  {
    EXPECT_EQ(out.samples[c], std::vector<float>(16, 9.0f));
    EXPECT_EQ(outD.samples[c], std::vector<double>(16, 9.0));
  }
}

TEST(IPlugBase, NullInputArrayIsFineWhenNoInputIsConnected)
{
  TestPlug plug("2-2");
  plug.SetBlockSize(16);
  plug.ConnectOutputs(0, 2, true);
  FloatBuffers out(2, 16, 9.0);
  plug.ProcessFloatBlock(nullptr, out.Arrays(), 16, false);
  EXPECT_EQ(plug.processedFrames, std::vector<int>{16});
  EXPECT_EQ(out.samples[0], std::vector<float>(16, 0.0f));
}

TEST(IPlugBase, ProcessingAllocatesNothing)
{
  SmoothingPlug plug;
  Prepare(plug, 64);
  plug.ConnectInputs(1, 1, false);
  FloatBuffers in(1, 1000);
  in.FillTones();
  FloatBuffers out(2, 1000);
  DoubleBuffers inD(1, 1000);
  DoubleBuffers outD(2, 1000);
  const long before = AllocationCount();
  plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), 1000, false);
  plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), 1000, true);
  plug.ProcessDoubleBlock(inD.Arrays(), outD.Arrays(), 1000);
  EXPECT_EQ(AllocationCount(), before);
}

// Leaves input 0 disconnected with its scratch holding 1, 2, 3, 4.
void FillInputScratch(TestPlug& plug)
{
  Prepare(plug, 4);
  FloatBuffers in(2, 4);
  in.samples[0] = {1, 2, 3, 4};
  FloatBuffers out(2, 4);
  plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), 4, false);
  plug.ConnectInputs(0, 1, false);
}

std::vector<double> InputZeroSeenByNextBlock(TestPlug& plug)
{
  DoubleBuffers in(1, 4);
  DoubleBuffers out(2, 4);
  plug.ProcessDoubleBlock(in.Arrays(), out.Arrays(), 4);
  return plug.seenInputSamples[0];
}

TEST(IPlugBase, SetBlockSizeZeroesScratchOnlyWhenTheSizeChanges)
{
  TestPlug same("2-2");
  FillInputScratch(same);
  same.SetBlockSize(4);
  EXPECT_EQ(InputZeroSeenByNextBlock(same), (std::vector<double>{1, 2, 3, 4}));

  TestPlug changed("2-2");
  FillInputScratch(changed);
  changed.SetBlockSize(5);
  EXPECT_EQ(changed.BlockSize(), 5);
  EXPECT_EQ(InputZeroSeenByNextBlock(changed), (std::vector<double>(4, 0.0)));
}

TEST(IPlugBase, SetBlockSizeThatCannotBeHeldKeepsSizeAndBuffers)
{
  for (int frames : {INT_MAX, static_cast<int>(HeapBuffer::kMaxBytes / sizeof(double)) + 1, -1})
  {
    TestPlug plug("2-2");
    FillInputScratch(plug);
    plug.SetBlockSize(frames);
    EXPECT_EQ(plug.BlockSize(), 4) << frames;
    EXPECT_EQ(InputZeroSeenByNextBlock(plug), (std::vector<double>{1, 2, 3, 4})) << frames;

    // Long blocks still go through in pieces of the kept size.
    plug.ConnectInputs(0, 1, true);
    FloatBuffers in(2, 10);
    in.FillTones();
    FloatBuffers out(2, 10);
    plug.processedFrames.clear();
    plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), 10, false);
    EXPECT_EQ(plug.processedFrames, (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(out.samples, in.samples);
  }
}

TEST(IPlugBase, ShrinkingTheBlockSizeKeepsProcessingCorrect)
{
  TestPlug plug("2-2");
  plug.SetBlockSize(100000);
  Prepare(plug, 3);
  plug.ConnectInputs(1, 1, false);
  FloatBuffers in(1, 7);
  in.FillTones();
  FloatBuffers out(2, 7, 9.0);
  plug.ProcessFloatBlock(in.Arrays(), out.Arrays(), 7, false);
  EXPECT_EQ(plug.processedFrames, (std::vector<int>{3, 3, 1}));
  EXPECT_EQ(out.samples[0], in.samples[0]);
  EXPECT_EQ(out.samples[1], std::vector<float>(7, 0.0f));
}

void DefineThree(IPlugBase& plug)
{
  plug.Parameter(0)->DefineContinuous("Level", 10.0, -20.0, 20.0, 0.1, "dB");
  plug.Parameter(1)->DefineEnumerated("Mode", 3, 6);
  plug.Parameter(2)->DefineContinuous("Gain", -5.0, -20.0, 10.0, 0.1, "dB");
}

TEST(IPlugBase, SetParameterFromGUIReportsTheReceivedValue)
{
  TestPlug plug;
  DefineThree(plug);
  plug.SetParameterFromGUI(1, 0.5); // stores 3, whose normalised form is 0.6
  EXPECT_EQ(plug.Parameter(1)->Value(), 3.0);
  ASSERT_EQ(plug.reports.size(), 1u);
  EXPECT_EQ(plug.reports[0].index, 1);
  EXPECT_EQ(plug.reports[0].value, 0.5);
  EXPECT_EQ(plug.events, (std::vector<std::string>{"report 1", "changed 1"}));

  plug.SetParameterFromGUI(-1, 0.5);
  plug.SetParameterFromGUI(3, 0.5);
  EXPECT_EQ(plug.events.size(), 2u);
}

TEST(IPlugBase, AttachEditorPushesNormalisedValuesThenCreatesTheBackBuffer)
{
  EditorLog log;
  TestPlug plug;
  DefineThree(plug);
  auto* editor = new FakeEditor(log);
  plug.AttachEditor(editor);
  EXPECT_EQ(plug.Editor(), editor);
  ASSERT_EQ(log.pushes.size(), 3u);
  const double expected[] = {0.75, 0.6, 0.5};
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(log.pushes[i].index, i);
    EXPECT_DOUBLE_EQ(log.pushes[i].value, expected[i]);
    EXPECT_TRUE(log.pushes[i].isNormalized);
  }
  EXPECT_EQ(log.calls, (std::vector<std::string>{"push", "push", "push", "backbuffer"}));

  plug.AttachEditor(nullptr);
  EXPECT_EQ(plug.Editor(), editor);
}

TEST(IPlugBase, RefreshEditorControlsPushesPlainValues)
{
  EditorLog log;
  TestPlug plug;
  DefineThree(plug);
  plug.RefreshEditorControls(); // no editor: nothing to do
  plug.AttachEditor(new FakeEditor(log));
  log.pushes.clear();
  plug.RefreshEditorControls();
  ASSERT_EQ(log.pushes.size(), 3u);
  const double expected[] = {10.0, 3.0, -5.0};
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(log.pushes[i].index, i);
    EXPECT_EQ(log.pushes[i].value, expected[i]);
    EXPECT_FALSE(log.pushes[i].isNormalized);
  }
}

TEST(IPlugBase, EditorIsDestroyedFirst)
{
  EditorLog log;
  {
    TestPlug plug;
    plug.AttachEditor(new FakeEditor(log, &plug));
  }
  EXPECT_TRUE(log.destroyed);
  EXPECT_EQ(log.paramsWhenDestroyed, 3);
}

TEST(IPlugBase, MidiDefaults)
{
  class MidiPlug : public TestPlug
  {
  public:
    std::vector<IMidiMessage> sent;
    bool SendMidiMessage(const IMidiMessage& message) override
    {
      sent.push_back(message);
      return true;
    }
  } plug;
  IMidiMessage message;
  message.offset = 12;
  message.status = 0x90;
  message.data1 = 60;
  message.data2 = 100;
  plug.HandleMidiMessage(message);
  ASSERT_EQ(plug.sent.size(), 1u);
  EXPECT_EQ(plug.sent[0].offset, 12);
  EXPECT_EQ(plug.sent[0].status, 0x90);
  EXPECT_EQ(plug.sent[0].data1, 60);
  EXPECT_EQ(plug.sent[0].data2, 100);

  char name[64] = "stale";
  EXPECT_FALSE(plug.GetMidiNoteName(60, name));
  EXPECT_STREQ(name, "");
}

// Scales every sample by parameter 0's value in force at that frame.
class ScalingPlug : public TestPlug
{
public:
  ScalingPlug() : TestPlug("2-2")
  {
    Parameter(0)->DefineContinuous("Scale", 1.0, 0.0, 1.0, 0.25);
    Prepare(*this, 4);
  }
  void ProcessBlock(double** inputs, double** outputs, int frames) override
  {
    for (int c = 0; c < 2; ++c)
    {
      for (int f = 0; f < frames; ++f) outputs[c][f] = inputs[c][f] * Parameter(0)->Value();
    }
  }
};

TEST(IPlugBase, TimedChangesTakeEffectAtTheirFrame)
{
  constexpr int kFrames = 11;
  const struct
  {
    const char* what;
    std::vector<TimedChange> changes;
    double scaleAt[kFrames];
  } cases[] = {
      {"one inside", {{5, 0, 0.5}}, {1, 1, 1, 1, 1, .5, .5, .5, .5, .5, .5}},
      {"at the first frame",
       {{0, 0, 0.25}},
       {.25, .25, .25, .25, .25, .25, .25, .25, .25, .25, .25}},
      {"two at one frame: the later wins",
       {{3, 0, 0.5}, {3, 0, 0.75}},
       {1, 1, 1, .75, .75, .75, .75, .75, .75, .75, .75}},
      {"one per frame near the end",
       {{9, 0, 0.5}, {10, 0, 0.25}},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, .5, .25}},
      {"an offset before an earlier one's counts at the earlier",
       {{6, 0, 0.5}, {2, 0, 0.25}},
       {1, 1, 1, 1, 1, 1, .25, .25, .25, .25, .25}},
      {"past the block and negative offsets",
       {{-4, 0, 0.5}, {99, 0, 0.25}},
       {.5, .5, .5, .5, .5, .5, .5, .5, .5, .5, .5}},
      {"out of range values are limited, unknown parameters ignored",
       {{2, 0, 7.0}, {4, 0, -1.0}, {6, 17, 0.5}, {8, -1, 0.5}},
       {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases)
  {
    for (bool doublePath : {false, true})
    {
      ScalingPlug plug;
      std::vector<std::vector<double>> out;
      if (doublePath)
      {
        DoubleBuffers in(2, kFrames, 1.0), result(2, kFrames);
        plug.ProcessDoubleBlockWithChanges(in.Arrays(), result.Arrays(), kFrames, c.changes.data(),
                                           static_cast<int>(c.changes.size()));
        out = result.Values();
      }
      else
      {
        FloatBuffers in(2, kFrames, 1.0), result(2, kFrames);
        plug.ProcessFloatBlockWithChanges(in.Arrays(), result.Arrays(), kFrames, c.changes.data(),
                                          static_cast<int>(c.changes.size()));
        out = result.Values();
      }
      for (int ch = 0; ch < 2; ++ch)
      {
        for (int f = 0; f < kFrames; ++f)
          EXPECT_EQ(out[ch][f], c.scaleAt[f])
              << c.what << ", frame " << f << ", double " << doublePath;
      }
    }
  }
}

TEST(IPlugBase, TimedChangesInABlockOfNoFramesStillApply)
{
  ScalingPlug plug;
  const TimedChange changes[] = {{0, 0, 0.5}, {3, 0, 0.25}};
  plug.ProcessFloatBlockWithChanges(nullptr, nullptr, 0, changes, 2);
  EXPECT_EQ(plug.Parameter(0)->Value(), 0.25);
  EXPECT_TRUE(plug.processedFrames.empty());
}
} // namespace

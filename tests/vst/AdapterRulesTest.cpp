// Rules of the adapter that only show from inside: the order of the hooks it
// calls, what it hands the editor's controls, which preset slot a chunk
// updates, the per-block MIDI request and the hosts that get stereo only.
#include "core/IStateChunk.h"
#include "tests/support/FakeEditor.h"
#include "vst/IPlugVST.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// One host for the test in progress: its name, and the opcodes it was sent.
struct Host
{
  const char* product = "Some Host";
  std::vector<VstInt32> opcodes;

  int Count(VstInt32 opcode) const
  {
    int n = 0;
    for (VstInt32 o : opcodes) n += o == opcode;
    return n;
  }
};

Host* host = nullptr;

VstIntPtr HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
{
  host->opcodes.push_back(opcode);
  if (opcode == audioMasterGetProductString) std::strcpy(static_cast<char*>(ptr), host->product);
  return 0;
}

// Three parameters (one with six steps), four presets; every hook it
// overrides is written to its log.
class RecordingPlug : public IPlugVST
{
public:
  static constexpr int kParams = 3;

  explicit RecordingPlug(const char* channelIO = "1-1 2-2", bool midi = false)
    : IPlugVST(HostCallback, kParams, channelIO, 4, "Rules", "", "Test Vendor", 0x10000, 0x376B7133,
               0x54617276, 0, midi, false)
  {
    Parameter(0)->DefineEnumerated("Steps", 0, 6);
    Parameter(1)->DefineContinuous("Level", 0.0, -10.0, 10.0, 0.1, "dB");
    Parameter(2)->DefineContinuous("Other", 0.0, -10.0, 10.0, 0.1, "dB");
  }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f)
  {
    return Effect()->dispatcher(Effect(), opcode, index, value, ptr, opt);
  }
  void OnReset() override { log.push_back("reset"); }
  void OnProcessingChanged(bool on) override { log.push_back(on ? "on" : "off"); }
  void OnParameterChanged(int paramIndex) override
  {
    log.push_back("changed " + std::to_string(paramIndex));
  }

  std::vector<std::string> log;
};

class AdapterRules : public ::testing::Test
{
protected:
  AdapterRules() { host = &recorder; }
  ~AdapterRules() override { host = nullptr; }

  Host recorder;
};

// A state chunk as a host hands it back: magic, version, the values.
std::vector<uint8_t> Chunk(int32_t version, std::vector<double> values)
{
  std::vector<uint8_t> bytes(kStateChunkHeaderSize + 8 * values.size());
  std::memcpy(bytes.data(), &kStateChunkMagic, 4);
  std::memcpy(bytes.data() + 4, &version, 4);
  if (!values.empty())
    std::memcpy(bytes.data() + kStateChunkHeaderSize, values.data(), 8 * values.size());
  return bytes;
}

// The plain values stored in a preset slot.
std::vector<double> SlotValues(const IPlugBase& plug, int slot)
{
  std::vector<double> values;
  const IStateChunk& chunk = plug.Preset(slot)->Chunk();
  double value = 0.0;
  for (int pos = 0; (pos = chunk.GetDouble(pos, &value)) > 0;) values.push_back(value);
  return values;
}

} // namespace

TEST_F(AdapterRules, ProcessingOffComesBeforeTheReset)
{
  RecordingPlug plug;
  plug.Dispatch(effMainsChanged, 0, 1);
  plug.Dispatch(effMainsChanged, 0, 0);
  EXPECT_EQ(plug.log, (std::vector<std::string>{"on", "off", "reset"}));
}

TEST_F(AdapterRules, EveryOpenNotifiesEveryParameter)
{
  RecordingPlug plug;
  plug.Dispatch(effOpen);
  plug.Dispatch(effOpen);
  const std::vector<std::string> once = {"changed 0", "changed 1", "changed 2"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(plug.log, twice);
  EXPECT_EQ(recorder.Count(audioMasterGetProductString), 1) << "the host is identified once";
}

TEST_F(AdapterRules, TheHostsValueReachesTheControlsAsSent)
{
  EditorLog editorLog;
  RecordingPlug plug;
  plug.AttachEditor(new FakeEditor(editorLog));
  editorLog.pushes.clear();
  // Six steps: 0.5 stores step 3 (0.6 normalised), but the controls get 0.5.
  plug.Effect()->setParameter(plug.Effect(), 0, 0.5f);
  ASSERT_EQ(editorLog.pushes.size(), 1u);
  EXPECT_EQ(editorLog.pushes[0].index, 0);
  EXPECT_EQ(editorLog.pushes[0].value, 0.5);
  EXPECT_TRUE(editorLog.pushes[0].isNormalized);
  EXPECT_EQ(plug.Parameter(0)->Value(), 3.0);
}

TEST_F(AdapterRules, OnlyAChunkThatLoadsRefreshesTheEditor)
{
  EditorLog editorLog;
  RecordingPlug plug;
  plug.AttachEditor(new FakeEditor(editorLog));
  editorLog.pushes.clear();

  // No value at all, and values for only some of the parameters.
  for (const std::vector<double>& values : {std::vector<double>{}, std::vector<double>{1}})
  {
    std::vector<uint8_t> bad = Chunk(0x10000, values);
    EXPECT_EQ(plug.Dispatch(effSetChunk, 1, VstIntPtr(bad.size()), bad.data()), 0);
    EXPECT_TRUE(editorLog.pushes.empty()) << values.size() << " values";
  }

  std::vector<uint8_t> good = Chunk(0x10000, {2, 4.5, -3});
  EXPECT_EQ(plug.Dispatch(effSetChunk, 1, VstIntPtr(good.size()), good.data()), 1);
  ASSERT_EQ(editorLog.pushes.size(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(editorLog.pushes[i].index, i);
    EXPECT_EQ(editorLog.pushes[i].value, (std::vector<double>{2, 4.5, -3})[i]);
    EXPECT_FALSE(editorLog.pushes[i].isNormalized);
  }
}

TEST_F(AdapterRules, ABankChunkUpdatesTheCurrentSlotOnlyBelowItsVersion)
{
  // A program chunk (index 1, and any index but 0) always updates the
  // current slot; a bank chunk (index 0) only when older than 0x10000.
  struct Row
  {
    VstInt32 index;
    int32_t version;
    bool updates;
  };
  const Row rows[] = {{0, 0xFFFF, true},  {0, 0x10000, false}, {0, 0x10001, false},
                      {0, 0, true},       {1, 0x10000, true},  {1, 0x10001, true},
                      {2, 0x10000, true}, {-1, 0x10000, true}};
  const std::vector<double> loaded = {4, -2.5, 7};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(std::to_string(row.index) + ", version " + std::to_string(row.version));
    RecordingPlug plug;
    plug.EnsurePresetExists();
    const std::vector<double> before = SlotValues(plug, 0);
    std::vector<uint8_t> chunk = Chunk(row.version, loaded);
    ASSERT_EQ(plug.Dispatch(effSetChunk, row.index, VstIntPtr(chunk.size()), chunk.data()), 1);
    EXPECT_EQ(plug.Parameter(1)->Value(), -2.5);
    EXPECT_EQ(SlotValues(plug, 0), row.updates ? loaded : before);
  }
}

TEST_F(AdapterRules, OnlyTheBankChunkSavesTheCurrentSlotFirst)
{
  for (VstInt32 index : {0, 1, 2})
  {
    SCOPED_TRACE(index);
    RecordingPlug plug;
    plug.EnsurePresetExists();
    const std::vector<double> before = SlotValues(plug, 0);
    plug.Effect()->setParameter(plug.Effect(), 1, 0.75f); // 5 dB
    void* data = nullptr;
    const VstIntPtr size = plug.Dispatch(effGetChunk, index, 0, &data);
    ASSERT_EQ(size, 8 + 8 * RecordingPlug::kParams);
    double level = 0.0;
    std::memcpy(&level, static_cast<uint8_t*>(data) + 16, 8);
    EXPECT_EQ(level, 5.0);
    const std::vector<double> saved = {0, 5, 0};
    EXPECT_EQ(SlotValues(plug, 0), index == 0 ? saved : before);
  }
}

TEST_F(AdapterRules, ANegativeChannelCountConnectsNothing)
{
  RecordingPlug plug;
  VstSpeakerArrangement in{}, out{};
  in.numChannels = -1;
  out.numChannels = -2;
  EXPECT_EQ(plug.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_FALSE(plug.IsInputConnected(i)) << i;
    EXPECT_FALSE(plug.IsOutputConnected(i)) << i;
  }
}

TEST_F(AdapterRules, AMidiPlugInAsksForMidiEveryBlockOfEveryEntry)
{
  RecordingPlug plug("1-1 2-2", true);
  std::vector<float> floats(16, 0.25f);
  std::vector<double> doubles(16, 0.25);
  float* f[] = {floats.data(), floats.data()};
  double* d[] = {doubles.data(), doubles.data()};
  for (int block = 0; block < 2; ++block)
  {
    plug.Effect()->processReplacing(plug.Effect(), f, f, 16);
    plug.Effect()->process(plug.Effect(), f, f, 16);
    plug.Effect()->processDoubleReplacing(plug.Effect(), d, d, 16);
  }
  EXPECT_EQ(recorder.Count(audioMasterWantMidi), 6);
}

TEST_F(AdapterRules, SomeHostsGetTwoChannelsOnly)
{
  // Kinds 15 (forte), 17 (audition), 18 (orion) and 20 (sawstudio) take
  // inputs beyond the second away and give outputs beyond it back; 16
  // (chainer) and any other host leave them as they were.
  struct Row
  {
    const char* product;
    bool restricted;
  };
  const Row rows[] = {{"Forte 4", true},      {"Adobe Audition", true}, {"Orion Pro", true},
                      {"SAWStudio 64", true}, {"Chainer", false},       {"Some Host", false}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.product);
    recorder.product = row.product;
    RecordingPlug plug("4-4");
    VstSpeakerArrangement one{};
    one.numChannels = 1;
    plug.Dispatch(effSetSpeakerArrangement, 0, 0, &one); // one output, all inputs
    plug.Dispatch(effOpen);
    EXPECT_TRUE(plug.IsInputConnected(1));
    EXPECT_FALSE(plug.IsOutputConnected(1));
    for (int i = 2; i < 4; ++i)
    {
      EXPECT_EQ(plug.IsInputConnected(i), !row.restricted) << i;
      EXPECT_EQ(plug.IsOutputConnected(i), row.restricted) << i;
    }
    // The channels stay, and so does what the record says of them.
    EXPECT_EQ(plug.Effect()->numInputs, 4);
    EXPECT_EQ(plug.Effect()->numOutputs, 4);
  }
}

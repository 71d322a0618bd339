// The host library against a small effect module of the tests' own, which
// reports what it was handed and calls the host when asked.
#include "host/BlockRenderer.h"
#include "tests/host/FakeEffectProtocol.h"
#include "host/ParameterSearch.h"
#include "host/VstPlugin.h"
#include "tests/support/MidiEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

std::unique_ptr<VstPlugin> LoadFake()
{
  std::string error;
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Load(ORVEL_FAKE_EFFECT, error);
  EXPECT_TRUE(plugin) << error;
  return plugin;
}

// The host's answer to a call the effect makes with its own callback.
VstIntPtr AskHost(VstPlugin& plugin, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                  void* ptr = nullptr, float opt = 0.0f)
{
  FakeHostQuery query{opcode, index, value, ptr, opt};
  return plugin.Dispatch(effVendorSpecific, kFakeAskHost, 0, &query);
}

VstIntPtr Counter(VstPlugin& plugin, FakeCounter counter)
{
  return plugin.Dispatch(effVendorSpecific, kFakeReadCounter, counter);
}

std::string HostText(VstPlugin& plugin, VstInt32 opcode)
{
  char text[256] = {};
  AskHost(plugin, opcode, 0, 0, text);
  return text;
}

// An effect linked into this program: its entry asks the host's version
// with the callback it is handed, and the record answers every opcode with 0.
VstIntPtr LinkedDispatcher(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
  return 0;
}

AEffect linkedEffect;

AEffect* LinkedEntry(audioMasterCallback host)
{
  linkedEffect = AEffect{};
  linkedEffect.magic = kEffectMagic;
  linkedEffect.dispatcher = &LinkedDispatcher;
  host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f);
  return &linkedEffect;
}

AEffect* EntryWithoutEffect(audioMasterCallback)
{
  return nullptr;
}

#if defined(_WIN32)
const char* const kLibraryWithoutEntry = "kernel32.dll";
#else
const char* const kLibraryWithoutEntry = "libm.so.6";
#endif

} // namespace

TEST(VstModule, FindsTheEntryOrSaysWhyNot)
{
  std::string error;
  std::shared_ptr<VstModule> module = VstModule::Load(ORVEL_FAKE_EFFECT, error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->EntryName(), "VSTPluginMain");

  error.clear();
  EXPECT_FALSE(VstModule::Load("no-such-module.so", error));
  EXPECT_FALSE(error.empty());

  error.clear();
  EXPECT_FALSE(VstModule::Load(kLibraryWithoutEntry, error));
  EXPECT_NE(error.find("exports neither VSTPluginMain nor main"), std::string::npos) << error;
}

TEST(VstModule, DrivesAnEntryLinkedIntoTheProgramAsALoadedOne)
{
  std::string error;
  std::unique_ptr<VstPlugin> plugin =
      VstPlugin::Create(VstModule::FromEntry(&LinkedEntry, "linked"), error);
  ASSERT_TRUE(plugin) << error;
  EXPECT_EQ(&plugin->Effect(), &linkedEffect);
  EXPECT_EQ(plugin->Module().Path(), "linked");
  EXPECT_EQ(plugin->Host().Count(audioMasterVersion), 1);

  error.clear();
  EXPECT_FALSE(VstPlugin::Create(VstModule::FromEntry(&EntryWithoutEffect, "empty"), error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
}

TEST(HostCallback, CallsMadeDuringTheEntryReachTheHostCreatingTheEffect)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  // The first call came without a record, the second with one the host did
  // not know yet.
  std::vector<HostCall> calls = plugin->Host().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].opcode, audioMasterVersion);
  EXPECT_EQ(calls[1].opcode, audioMasterCurrentId);
  EXPECT_EQ(plugin->Effect().magic, kEffectMagic);
}

TEST(HostCallback, EveryEffectReachesItsOwnHost)
{
  std::unique_ptr<VstPlugin> first = LoadFake();
  std::unique_ptr<VstPlugin> second = LoadFake();
  ASSERT_TRUE(first && second);
  AskHost(*first, audioMasterAutomate, 1, 0, nullptr, 0.25f);
  AskHost(*second, audioMasterAutomate, 0, 0, nullptr, 0.75f);
  std::vector<HostCall> a = first->Host().Calls(audioMasterAutomate);
  std::vector<HostCall> b = second->Host().Calls(audioMasterAutomate);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0].index, 1);
  EXPECT_EQ(a[0].opt, 0.25f);
  EXPECT_EQ(b[0].index, 0);
  EXPECT_EQ(b[0].opt, 0.75f);
}

TEST(HostCallback, EffectsCreatedOnSeveralThreadsAtOnceKeepTheirOwnHosts)
{
  constexpr int kThreads = 8;
  std::vector<std::unique_ptr<VstPlugin>> plugins(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
  {
    threads.emplace_back(
        [&plugins, t]
        {
          std::string error;
          plugins[t] = VstPlugin::Load(ORVEL_FAKE_EFFECT, error);
          if (plugins[t]) AskHost(*plugins[t], audioMasterBeginEdit, t);
        });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t)
  {
    ASSERT_TRUE(plugins[t]);
    std::vector<HostCall> calls = plugins[t]->Host().Calls();
    ASSERT_EQ(calls.size(), 3u) << "instance " << t;
    EXPECT_EQ(calls[2].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[2].index, t);
  }
}

TEST(HostContext, AnswersAsAVst24Host)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  plugin->Prepare(48000.0, 256);
  char timeInfoText[] = "sendVstTimeInfo";
  char windowText[] = "sizeWindow";
  struct Case
  {
    const char* what;
    VstInt32 opcode;
    void* ptr;
    VstIntPtr expected;
  };
  const Case cases[] = {
      {"version", audioMasterVersion, nullptr, 2400},
      {"vendor version", audioMasterGetVendorVersion, nullptr, 20000},
      {"sample rate", audioMasterGetSampleRate, nullptr, 48000},
      {"block size", audioMasterGetBlockSize, nullptr, 256},
      {"language", audioMasterGetLanguage, nullptr, kVstLangEnglish},
      {"MIDI request", audioMasterWantMidi, nullptr, 1},
      {"edit start", audioMasterBeginEdit, nullptr, 1},
      {"edit end", audioMasterEndEdit, nullptr, 1},
      {"time info capability", audioMasterCanDo, timeInfoText, 1},
      {"window capability", audioMasterCanDo, windowText, 0},
      {"window resize", audioMasterSizeWindow, nullptr, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AskHost(*plugin, c.opcode, 0, 0, c.ptr), c.expected) << c.what;
}

TEST(HostContext, WritesItsNamesIntoThePlugInsBuffer)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  EXPECT_EQ(HostText(*plugin, audioMasterGetProductString), "orvel-host");
  EXPECT_EQ(HostText(*plugin, audioMasterGetVendorString), "Tarvossa Audio");
  plugin->Host().SetProductString("Cubase VST");
  plugin->Host().SetVendorVersion(20105);
  EXPECT_EQ(HostText(*plugin, audioMasterGetProductString), "Cubase VST");
  EXPECT_EQ(AskHost(*plugin, audioMasterGetVendorVersion), 20105);
  // A host without a name leaves the buffer as it was.
  plugin->Host().SetProductString("");
  EXPECT_EQ(HostText(*plugin, audioMasterGetProductString), "");
}

TEST(HostContext, HandsOutItsTimeInfoWhenItHasOne)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  auto* time =
      reinterpret_cast<const VstTimeInfo*>(AskHost(*plugin, audioMasterGetTime, 0, kVstTempoValid));
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->samplePos, 0.0);
  EXPECT_EQ(time->tempo, 120.0);
  EXPECT_EQ(time->timeSigNumerator, 4);
  EXPECT_EQ(time->timeSigDenominator, 4);
  EXPECT_EQ(time->flags & (kVstTempoValid | kVstTimeSigValid), kVstTempoValid | kVstTimeSigValid);

  VstTimeInfo noTempo{};
  noTempo.tempo = 90.0;
  plugin->Host().SetTimeInfo(noTempo);
  time = reinterpret_cast<const VstTimeInfo*>(AskHost(*plugin, audioMasterGetTime));
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->flags, 0);
  EXPECT_EQ(time->tempo, 90.0);

  plugin->Host().SetTimeInfoAvailable(false);
  EXPECT_EQ(AskHost(*plugin, audioMasterGetTime), 0);
}

TEST(HostContext, RecordsAutomationAndEditGesturesInOrder)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  plugin->Host().ClearLog();
  AskHost(*plugin, audioMasterBeginEdit, 3);
  AskHost(*plugin, audioMasterAutomate, 3, 0, nullptr, 0.7f);
  AskHost(*plugin, audioMasterAutomate, 3, 0, nullptr, 0.8f);
  AskHost(*plugin, audioMasterEndEdit, 3);
  std::vector<HostCall> calls = plugin->Host().Calls();
  const VstInt32 expectedOpcodes[] = {audioMasterBeginEdit, audioMasterAutomate,
                                      audioMasterAutomate, audioMasterEndEdit};
  ASSERT_EQ(calls.size(), 4u);
  for (std::size_t i = 0; i < calls.size(); ++i)
  {
    EXPECT_EQ(calls[i].opcode, expectedOpcodes[i]) << i;
    EXPECT_EQ(calls[i].index, 3) << i;
  }
  EXPECT_EQ(plugin->Host().Count(audioMasterAutomate), 2);
  EXPECT_EQ(plugin->Host().Calls(audioMasterAutomate)[1].opt, 0.8f);
  EXPECT_EQ(plugin->Host().Count(audioMasterWantMidi), 0);
}

TEST(HostContext, KeepsTheEventsAPlugInSends)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  VstMidiEvent noteOn = MidiEvent(17, 0x90, 60, 100);
  VstEvent other{};
  other.type = kVstSysExType;
  other.byteSize = sizeof(VstEvent);
  EventList list;
  list.Add(noteOn);
  list.Add(&other);
  // The test effect sends whatever it receives straight back.
  EXPECT_EQ(plugin->Dispatch(effProcessEvents, 0, 0, list.Events()), 1);
  ASSERT_EQ(plugin->Host().ReceivedEvents().size(), 2u);
  std::vector<VstMidiEvent> midi = plugin->Host().ReceivedMidiEvents();
  ASSERT_EQ(midi.size(), 1u);
  EXPECT_EQ(midi[0].deltaFrames, 17);
  EXPECT_EQ(std::memcmp(midi[0].midiData, noteOn.midiData, 4), 0);
  EXPECT_EQ(AskHost(*plugin, audioMasterProcessEvents, 0, 0, nullptr), 0);
}

TEST(VstPlugin, ReadsParameterTextsAndExchangesChunks)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->NumParams(), 2);
  EXPECT_EQ(plugin->UniqueId(), 0x46616B65);
  EXPECT_EQ(plugin->EffectName(), "Fake Effect");
  EXPECT_EQ(plugin->ParameterName(0), "Gain");
  EXPECT_EQ(plugin->ParameterLabel(0), "dB");
  EXPECT_EQ(plugin->ParameterDisplay(0), "0.0");
  EXPECT_EQ(plugin->ParameterName(2), "");

  plugin->SetParameter(0, 0.25f);
  std::vector<std::uint8_t> chunk = plugin->GetChunk(ChunkKind::Program);
  ASSERT_EQ(chunk.size(), std::size_t(kFakeChunkBytes));
  float stored = 0;
  std::memcpy(&stored, chunk.data(), sizeof(stored));
  EXPECT_EQ(stored, 0.25f);

  plugin->SetParameter(0, 1.0f);
  EXPECT_EQ(plugin->SetChunk(ChunkKind::Bank, chunk), 1);
  EXPECT_EQ(plugin->GetParameter(0), 0.25f);
  EXPECT_EQ(plugin->SetChunk(ChunkKind::Bank, std::vector<std::uint8_t>(3)), 0);
}

TEST(BlockRenderer, RunsEveryBlockWithinTheBlockSizeAndFeedsAMonoInputToBothInputs)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  plugin->Prepare(44100.0, 64);
  BlockRenderer renderer(*plugin, 64, Precision::Single);
  ASSERT_EQ(renderer.OutputChannels(), 2);
  std::vector<double> mono(1000);
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = double(i) / 1000.0 - 0.5;
  std::vector<double> stereo(2 * mono.size());
  ASSERT_TRUE(renderer.Render(mono.data(), 1, stereo.data(), mono.size()));

  EXPECT_EQ(Counter(*plugin, kFakeProcessCalls), 16); // 15 blocks of 64 and one of 40
  EXPECT_EQ(Counter(*plugin, kFakeLongestBlock), 64);
  // The host's transport stood at the start of the last block.
  EXPECT_EQ(Counter(*plugin, kFakeLastSamplePos), 15 * 64);
  for (std::size_t i = 0; i < mono.size(); ++i)
  {
    double expected = double(float(mono[i]) * kFakeGain);
    ASSERT_EQ(stereo[2 * i], expected) << i;
    ASSERT_EQ(stereo[2 * i + 1], expected) << i;
  }
}

TEST(BlockRenderer, TheDoublePathKeepsSamplesThatFloatsCannotHold)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  plugin->Prepare(44100.0, 32);
  const double input[] = {0.1, -0.3}; // one stereo frame
  double output[2] = {};
  BlockRenderer doubles(*plugin, 32, Precision::Double);
  ASSERT_TRUE(doubles.Render(input, 2, output, 1));
  EXPECT_EQ(output[0], 0.1 * 2.0);
  EXPECT_EQ(output[1], -0.3 * 2.0);
  BlockRenderer singles(*plugin, 32, Precision::Single);
  ASSERT_TRUE(singles.Render(input, 2, output, 1));
  EXPECT_EQ(output[0], double(0.1f * 2.0f));
}

TEST(BlockRenderer, UsesTheAddingEntryOverSilenceWhenThePlugInCannotReplace)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  plugin->Prepare(44100.0, 16);
  plugin->Dispatch(effVendorSpecific, kFakeSetFlags, 0);
  BlockRenderer singles(*plugin, 16, Precision::Single);
  BlockRenderer doubles(*plugin, 16, Precision::Double);
  EXPECT_TRUE(singles.Supported());
  EXPECT_FALSE(doubles.Supported());
  std::vector<double> input(2 * 40, 0.25), output(2 * 40);
  // Twice, so that a block added onto the last one's output would show.
  for (int pass = 0; pass < 2; ++pass)
  {
    ASSERT_TRUE(singles.Render(input.data(), 2, output.data(), 40));
    for (double sample : output) ASSERT_EQ(sample, 0.5);
  }
  EXPECT_FALSE(doubles.Render(input.data(), 2, output.data(), 40));
}

TEST(ParameterSearch, FindsParametersByName)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  ParameterSearch search(*plugin);
  EXPECT_EQ(search.FindParameter("Gain"), 0);
  EXPECT_EQ(search.FindParameter(" mode "), 1);
  EXPECT_EQ(search.FindParameter("GAIN"), 0);
  EXPECT_EQ(search.FindParameter("Level"), -1);
}

// Whether value is a number of that many decimals, read as a float.
bool HasDecimals(float value, int decimals)
{
  double scale = std::pow(10.0, decimals);
  return float(std::round(double(value) * scale) / scale) == value;
}

TEST(ParameterSearch, TakesAStepByItsTextOrNumber)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  ParameterSearch search(*plugin);
  // Mode shows the entry round(3 v) of off, 30, 50, 80 with the label Hz:
  // four steps, whose middles 1/3 and 2/3 read as 0.3 and 0.7; the ends of
  // the range stand for the ends.
  struct Case
  {
    const char* text;
    float value;
    int decimals; // the fewest that lie among the values of the step
    const char* display;
  };
  const Case cases[] = {
      {"OFF", 0.0f, 0, "off"}, {"30", 0.3f, 1, "30"},  {"50 hz", 0.7f, 1, "50"},
      {"80.0", 1.0f, 0, "80"}, {"#1", 0.0f, 0, "off"}, {"#3", 0.7f, 1, "50"},
      {" #4 ", 1.0f, 0, "80"},
  };
  for (const Case& c : cases)
  {
    plugin->SetParameter(1, 0.25f);
    std::optional<float> value = search.FindValue(1, c.text);
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
    EXPECT_TRUE(HasDecimals(*value, c.decimals)) << c.text << ": " << *value;
    EXPECT_EQ(plugin->GetParameter(1), 0.25f)
        << "the search must leave the parameter as it was: " << c.text;
    plugin->SetParameter(1, *value);
    EXPECT_EQ(plugin->ParameterDisplay(1), c.display) << c.text;
  }
}

TEST(ParameterSearch, TakesAContinuousValueAsTheFloatItsMappingGivesForTheNumber)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  ParameterSearch search(*plugin);
  // The test effect shows Gain as 40 v^curve - 20 dB with one decimal: too
  // many texts for steps, so a value is a number in dB, and the value sent
  // is the float nearest v = ((number + 20) / 40)^(1 / curve), whatever the
  // display shows for it.
  struct Case
  {
    double curve;
    const char* text;
    double number;
    const char* display;
  };
  const Case cases[] = {
      {1, "-3.5", -3.5, "-3.5"},
      {1, "-3.5 dB", -3.5, "-3.5"},
      {1, "3.46", 3.46, "3.5"},
      {1, "0", 0, "0.0"},
      {1, "20", 20, "20.0"},
      {1, "-20 DB", -20, "-20.0"},
      {1, "-19.9", -19.9, "-19.9"},
      {1, "12.345", 12.345, "12.3"},
      // Curved: followed through the nearest places where the display turns.
      {2, "5", 5, "5.0"},
      {2, "-10", -10, "-10.0"},
      {2, "0.04", 0.04, "0.0"},
      {2, "17.3", 17.3, "17.3"},
      {3, "-3.5", -3.5, "-3.5"},
  };
  for (const Case& c : cases)
  {
    plugin->Dispatch(effVendorSpecific, kFakeSetGainCurve, VstIntPtr(c.curve));
    plugin->SetParameter(0, 0.25f);
    std::optional<float> value = search.FindValue(0, c.text);
    ASSERT_TRUE(value) << c.text;
    double exact = std::pow((c.number + 20) / 40, 1 / c.curve);
    if (c.curve == 1)
      EXPECT_EQ(*value, float(exact)) << c.text;
    else // within a float's step of the exact value
      EXPECT_LE(std::fabs(double(*value) - exact), std::pow(2.0, -24)) << c.text << " " << exact;
    EXPECT_EQ(plugin->GetParameter(0), 0.25f)
        << "the search must leave the parameter as it was: " << c.text;
    plugin->SetParameter(0, *value);
    EXPECT_EQ(plugin->ParameterDisplay(0), c.display) << c.text;
  }
}

TEST(ParameterSearch, RefusesWhatTheParameterDoesNotShowAndSaysWhatItTakes)
{
  std::unique_ptr<VstPlugin> plugin = LoadFake();
  ASSERT_TRUE(plugin);
  ParameterSearch search(*plugin);
  struct Case
  {
    int index;
    const char* text;
  };
  const Case refused[] = {
      {0, "loud"}, {0, "20.1"},  {0, "-100"}, {0, "3 Hz"}, {0, "nan"}, {0, "#2"}, {1, "55"},
      {1, "4"},    {1, "60 dB"}, {1, "#0"},   {1, "#5"},   {1, "#"},   {1, "on"}, {2, "0"},
  };
  for (const Case& c : refused) EXPECT_FALSE(search.FindValue(c.index, c.text)) << c.text;
  EXPECT_EQ(search.Accepted(0), "a number from -20 to 20 dB");
  EXPECT_EQ(search.Accepted(1), "one of off, 30, 50, 80, or #1 to #4");
}

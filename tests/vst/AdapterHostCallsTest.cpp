// The adapter's calls into the host, driven from inside the plug-in as the
// editor and the product drive them.
#include "plug/velmarra.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

struct Call
{
  AEffect* effect;
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
};

// One recording host for the test in progress.
struct RecordingHost
{
  std::vector<Call> calls;
  VstTimeInfo time{};
  bool giveTime = true;
  const char* product = "Some Host";
  VstIntPtr processEventsAnswer = 1;

  int Count(VstInt32 opcode) const
  {
    int n = 0;
    for (const Call& c : calls) n += c.opcode == opcode;
    return n;
  }
};

RecordingHost* host = nullptr;

VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt)
{
  host->calls.push_back({effect, opcode, index, value, opt});
  switch (opcode)
  {
    case audioMasterGetTime: return host->giveTime ? reinterpret_cast<VstIntPtr>(&host->time) : 0;
    case audioMasterGetProductString: std::strcpy(static_cast<char*>(ptr), host->product); return 1;
    case audioMasterGetVendorVersion: return 20105;
    case audioMasterProcessEvents: return host->processEventsAnswer;
    default: return 0;
  }
}

class AdapterHostCalls : public ::testing::Test
{
protected:
  AdapterHostCalls() { host = &recorder; }
  ~AdapterHostCalls() override { host = nullptr; }

  RecordingHost recorder;
  velmarra plug{HostCallback};
};

} // namespace

TEST_F(AdapterHostCalls, EditorGestureReachesTheHostInOrder)
{
  plug.BeginParameterEdit(3);
  plug.SetParameterFromGUI(3, 0.5);
  plug.EndParameterEdit(3);
  ASSERT_EQ(recorder.calls.size(), 3u);
  EXPECT_EQ(recorder.calls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(recorder.calls[1].opcode, audioMasterAutomate);
  EXPECT_EQ(recorder.calls[1].opt, 0.5f); // as received, not the stored 3 / 5
  EXPECT_EQ(recorder.calls[2].opcode, audioMasterEndEdit);
  for (const Call& call : recorder.calls)
  {
    EXPECT_EQ(call.effect, plug.Effect());
    EXPECT_EQ(call.index, 3);
  }
  EXPECT_EQ(plug.Parameter(3)->Value(), 3.0);
}

TEST_F(AdapterHostCalls, HostIdentifiedOnceAndPacked)
{
  EXPECT_EQ(plug.IdentifyHost(), HostOther);
  EXPECT_EQ(plug.IdentifyHost(), HostOther);
  EXPECT_EQ(recorder.Count(audioMasterGetProductString), 1);
  EXPECT_EQ(recorder.Count(audioMasterGetVendorVersion), 1);
  EXPECT_EQ(plug.HostVersion(), 0x20105);
}

TEST_F(AdapterHostCalls, HostWithoutANameIsNotAskedItsVersion)
{
  recorder.product = "";
  EXPECT_EQ(plug.IdentifyHost(), HostOther);
  EXPECT_EQ(recorder.Count(audioMasterGetVendorVersion), 0);
  EXPECT_EQ(plug.HostVersion(), 0);
}

TEST_F(AdapterHostCalls, TransportIsReadOnlyWhenTheHostVouchesForIt)
{
  recorder.time.samplePos = 12345.75;
  recorder.time.tempo = 128.0;
  recorder.time.timeSigNumerator = 7;
  recorder.time.timeSigDenominator = 8;
  EXPECT_EQ(plug.TransportPosition(), 12345);
  EXPECT_EQ(plug.TransportTempo(), 0.0);
  int num = -1, den = -1;
  plug.TransportTimeSignature(&num, &den);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(den, 0);

  recorder.time.flags = kVstTempoValid | kVstTimeSigValid;
  EXPECT_EQ(plug.TransportTempo(), 128.0);
  plug.TransportTimeSignature(&num, &den);
  EXPECT_EQ(num, 7);
  EXPECT_EQ(den, 8);
  EXPECT_EQ(recorder.calls.back().value, kVstTimeSigValid);

  // Negative values from the host are not believed.
  recorder.time.tempo = -120.0;
  EXPECT_EQ(plug.TransportTempo(), 0.0);
  for (const auto& [numerator, denominator] : {std::pair{-3, 4}, std::pair{3, -4}})
  {
    recorder.time.timeSigNumerator = numerator;
    recorder.time.timeSigDenominator = denominator;
    num = den = -1;
    plug.TransportTimeSignature(&num, &den);
    EXPECT_EQ(num, 0) << numerator << "/" << denominator;
    EXPECT_EQ(den, 0) << numerator << "/" << denominator;
  }
  recorder.time.samplePos = -5.0;
  EXPECT_EQ(plug.TransportPosition(), 0);
  // Beyond an int, the position is the largest one.
  recorder.time.samplePos = 1e300;
  EXPECT_EQ(plug.TransportPosition(), INT_MAX);
  recorder.time.samplePos = 2147483646.9;
  EXPECT_EQ(plug.TransportPosition(), 2147483646);
  recorder.giveTime = false;
  EXPECT_EQ(plug.TransportPosition(), 0);
  EXPECT_EQ(plug.TransportTempo(), 0.0);
}

TEST_F(AdapterHostCalls, MidiGoesOutOneEventPerMessage)
{
  EXPECT_TRUE(plug.SendMidiMessages(nullptr, 0));
  EXPECT_EQ(recorder.calls.size(), 0u);
  const IMidiMessage messages[2] = {{5, 0x90, 64, 100}, {9, 0x80, 64, 0}};
  EXPECT_TRUE(plug.SendMidiMessages(messages, 2));
  EXPECT_EQ(recorder.Count(audioMasterProcessEvents), 2);
  recorder.processEventsAnswer = 0;
  EXPECT_FALSE(plug.SendMidiMessage(messages[0]));
}

TEST_F(AdapterHostCalls, NoMidiRequestForAnEffectWithoutMidi)
{
  std::vector<float> samples(64, 0.25f);
  float* channels[] = {samples.data(), samples.data()};
  plug.Effect()->processReplacing(plug.Effect(), channels, channels, 64);
  EXPECT_EQ(recorder.Count(audioMasterWantMidi), 0);
}

#include "tests/e2e/LoadedPlugin.h"
#include "tests/support/MidiEvents.h"

#include <cmath>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <X11/Xlib.h>

#include <cstdint>

namespace
{

unsigned ChildCount(Display* display, Window window)
{
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(display, window, &root, &parent, &children, &count);
  if (children) XFree(children);
  return count;
}

} // namespace
#endif

using Dispatcher = LoadedPlugin;

TEST_F(Dispatcher, AnswersTheFixedQueries)
{
  struct Row
  {
    VstInt32 opcode;
    VstIntPtr answer;
  };
  const Row rows[] = {
      {effGetVstVersion, 2400},
      {effGetPlugCategory, 1},
      {effIdentify, 0x4E764566},
      {effProcessVarIo, 0},
      {effGetVendorVersion, 0},
      {effGetTailSize, 0},
      {effSetBypass, 0},
      {effString2Parameter, 0},
      {effEditIdle, 0},
      {effIdle, 0},
      {effGetProgram, 0},
      {70, 0},
      {1000, 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(plug->Dispatch(row.opcode), row.answer) << "opcode " << row.opcode;
  for (int index : {-1, 0, 9, 10, 500}) EXPECT_EQ(plug->Dispatch(effCanBeAutomated, index), 1);
}

TEST_F(Dispatcher, CanDoAnswersOnlyWholeKnownTexts)
{
  struct Row
  {
    const char* text;
    VstIntPtr answer;
  };
  const Row rows[] = {
      {"receiveVstTimeInfo", 1},
      {"receiveVstTimeInf", 0},
      {"receiveVstTimeInfoX", 0},
      {"sendVstEvents", 0},
      {"sendVstMidiEvent", 0},
      {"receiveVstEvents", 0},
      {"receiveVstMidiEvent", 0},
      {"hasCockosExtensions", 0xBEEF0000},
      {"hasCockosViewAsConfig", 0xBEEF0000},
      {"", 0},
  };
  for (const Row& row : rows) EXPECT_EQ(plug->CanDo(row.text), row.answer) << row.text;
  EXPECT_EQ(plug->Dispatch(effCanDo, 0, 0, nullptr), 0);
}

TEST_F(Dispatcher, PinPropertiesPairChannelsIntoStereo)
{
  struct Row
  {
    VstInt32 opcode;
    int index;
    VstIntPtr answer;
    const char* label;
    VstInt32 flags;
  };
  const Row rows[] = {
      {effGetInputProperties, 0, 1, "Input 1", kVstPinIsActive | kVstPinIsStereo},
      {effGetInputProperties, 1, 1, "Input 2", kVstPinIsActive},
      {effGetInputProperties, 2, 0, "", 0},
      {effGetInputProperties, -1, 0, "", 0},
      {effGetOutputProperties, 0, 1, "Output 1", kVstPinIsActive | kVstPinIsStereo},
      {effGetOutputProperties, 1, 1, "Output 2", kVstPinIsActive},
      {effGetOutputProperties, 2, 0, "", 0},
  };
  for (const Row& row : rows)
  {
    VstPinProperties pin{};
    EXPECT_EQ(plug->Dispatch(row.opcode, row.index, 0, &pin), row.answer);
    EXPECT_STREQ(pin.label, row.label);
    EXPECT_EQ(pin.flags, row.flags);
  }
  EXPECT_EQ(plug->Dispatch(effGetInputProperties, 0, 0, nullptr), 0);
}

TEST_F(Dispatcher, NamesNeedABufferAndAValidIndex)
{
  char text[256] = "untouched";
  EXPECT_EQ(plug->Dispatch(effGetParamName, 10, 0, text), 0);
  EXPECT_EQ(plug->Dispatch(effGetParamName, -1, 0, text), 0);
  EXPECT_EQ(plug->Dispatch(effGetParamDisplay, 10, 0, text), 0);
  EXPECT_EQ(plug->Dispatch(effGetParamLabel, 99, 0, text), 0);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(plug->Dispatch(effGetParamName, 0, 0, nullptr), 0);
  EXPECT_EQ(plug->Dispatch(effGetEffectName, 0, 0, nullptr), 0);
  EXPECT_EQ(plug->Dispatch(effGetVendorString, 0, 0, nullptr), 0);
  EXPECT_EQ(plug->Dispatch(effGetProductString, 0, 0, nullptr), 0);
  EXPECT_EQ(plug->Dispatch(effGetEffectName, 0, 0, text), 1);
  EXPECT_STREQ(text, "Orvel EQ");
}

TEST_F(Dispatcher, VendorSpecificDisplaysAnyNormalizedValue)
{
  char text[64] = "untouched";
  EXPECT_EQ(plug->Dispatch(effVendorSpecific, 7, 2, text, 0.5f), 0xBEEF);
  EXPECT_STREQ(text, "0");
  EXPECT_EQ(plug->Dispatch(effVendorSpecific, 7, 8, text, 1.0f), 0xBEEF);
  EXPECT_STREQ(text, "10.0");
  std::strcpy(text, "untouched");
  EXPECT_EQ(plug->Dispatch(effVendorSpecific, 7, 99, text, 0.5f), 0xBEEF);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(plug->Dispatch(effVendorSpecific, 6, 2, text, 0.5f), 0);
  EXPECT_EQ(plug->Dispatch(effVendorSpecific, 7, 2, nullptr, 0.5f), 0);
}

namespace
{

// Hosts build their buses from the type: two channels must say stereo
// (1), with a left and a right speaker, never mono (0).
void ExpectStereo(const VstSpeakerArrangement* arrangement, const char* what)
{
  ASSERT_NE(arrangement, nullptr) << what;
  EXPECT_EQ(arrangement->type, 1) << what;
  EXPECT_EQ(arrangement->numChannels, 2) << what;
  EXPECT_EQ(arrangement->speakers[0].type, 1) << what; // left
  EXPECT_STREQ(arrangement->speakers[0].name, "L") << what;
  EXPECT_EQ(arrangement->speakers[1].type, 2) << what; // right
  EXPECT_STREQ(arrangement->speakers[1].name, "R") << what;
}

} // namespace

TEST_F(Dispatcher, HandsOutSpeakerArrangementsThatSayStereo)
{
  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  const auto inAddress = reinterpret_cast<VstIntPtr>(&in);
  EXPECT_EQ(plug->Dispatch(effGetSpeakerArrangement, 0, inAddress, &out), 1);
  ExpectStereo(in, "input, constructed");
  ExpectStereo(out, "output, constructed");
  EXPECT_EQ(plug->Dispatch(effGetSpeakerArrangement), 1);

  // The host's own records connect channels; ours keep saying what they hold.
  VstSpeakerArrangement mono{};
  mono.type = 0;
  mono.numChannels = 1;
  EXPECT_EQ(plug->Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono),
            1);
  plug->Dispatch(effOpen);
  in = out = nullptr;
  EXPECT_EQ(plug->Dispatch(effGetSpeakerArrangement, 0, inAddress, &out), 1);
  ExpectStereo(in, "input, after a mono arrangement and effOpen");
  ExpectStereo(out, "output, after a mono arrangement and effOpen");
}

TEST_F(Dispatcher, EditorReportsItsRectAndOpensWhereItHasAWindowLayer)
{
  ERect* rect = nullptr;
  EXPECT_EQ(plug->Dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 215);
  EXPECT_EQ(rect->right, 664);
  EXPECT_EQ(plug->Dispatch(effEditGetRect, 0, 0, nullptr), 0);
#if defined(_WIN32)
  // The editor opens as a child of the host's window; without one it cannot.
  const HWND host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 400,
                                    nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(plug->Dispatch(effEditOpen, 0, 0, host), 1);
  EXPECT_NE(FindWindowExA(host, nullptr, "IPlugWndClass", nullptr), nullptr);
  EXPECT_EQ(plug->Dispatch(effEditClose), 1);
  EXPECT_EQ(FindWindowExA(host, nullptr, "IPlugWndClass", nullptr), nullptr);
  EXPECT_EQ(plug->Dispatch(effEditOpen), 0);
  DestroyWindow(host);
  EXPECT_TRUE(plug->HasFlag(effFlagsHasEditor));
#else
  // The editor opens as a child of the host's X11 window, on a connection of
  // its own; without a window it cannot.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "no X display";
  const Window host =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 400, 0, 0, 0);
  XSync(display, False);
  EXPECT_EQ(plug->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(host))), 1);
  EXPECT_EQ(ChildCount(display, host), 1u);
  EXPECT_EQ(plug->Dispatch(effEditClose), 1);
  EXPECT_EQ(ChildCount(display, host), 0u);
  EXPECT_EQ(plug->Dispatch(effEditOpen), 0);
  XDestroyWindow(display, host);
  XCloseDisplay(display);
  EXPECT_TRUE(plug->HasFlag(effFlagsHasEditor));
#endif
}

TEST_F(Dispatcher, MidiKeyNamesAreEmpty)
{
  MidiKeyName key{};
  key.thisKeyNumber = 60;
  std::strcpy(key.keyName, "C4");
  EXPECT_EQ(plug->Dispatch(effGetMidiKeyName, 0, 0, &key), 0);
  EXPECT_STREQ(key.keyName, "");
  EXPECT_EQ(plug->Dispatch(effGetMidiKeyName, 0, 0, nullptr), 0);
}

TEST_F(Dispatcher, EventsComeBackToTheHost)
{
  VstMidiEvent note = MidiEvent(17, 0x90, 60, 100);
  VstEvent other{};
  other.type = 6; // a SysEx record; handed back unchanged
  other.byteSize = sizeof(VstEvent);
  EventList list;
  list.Add(note);
  list.Add(nullptr);
  list.Add(&other);
  EXPECT_EQ(plug->Dispatch(effProcessEvents, 0, 0, list.Events()), 1);
  EXPECT_EQ(plug->Dispatch(effProcessEvents, 0, 0, nullptr), 0);

  const std::vector<VstMidiEvent> midi = plug->Host().ReceivedMidiEvents();
  ASSERT_EQ(midi.size(), 1u);
  EXPECT_EQ(midi[0].deltaFrames, 17);
  EXPECT_EQ(midi[0].byteSize, 32);
  EXPECT_EQ(static_cast<unsigned char>(midi[0].midiData[0]), 0x90);
  EXPECT_EQ(midi[0].midiData[1], 60);
  EXPECT_EQ(midi[0].midiData[2], 100);
  EXPECT_EQ(plug->Host().ReceivedEvents().size(), 2u);
}

TEST_F(Dispatcher, OpenIdentifiesTheHostOnce)
{
  plug->Open();
  plug->Open();
  EXPECT_EQ(plug->Host().Count(audioMasterGetProductString), 1);
  EXPECT_EQ(plug->Host().Count(audioMasterGetVendorVersion), 1);
  EXPECT_EQ(plug->Host().Count(audioMasterWantMidi), 0);
}

TEST_F(Dispatcher, ParameterChangesFromTheHostAreNotEchoed)
{
  plug->Open();
  plug->SetParameter(2, 0.75f);
  plug->SetParameter(0, 0.4f);
  EXPECT_EQ(plug->Host().Count(audioMasterAutomate), 0);
  EXPECT_EQ(plug->Host().Count(audioMasterBeginEdit), 0);
}

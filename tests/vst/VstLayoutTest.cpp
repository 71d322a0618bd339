// The records must match, byte for byte, what 64-bit hosts and plug-ins
// built by others exchange. Offsets and sizes below are the published
// layout for 64-bit Windows and Linux, not values read from our structs.
#include "vst/VstInterface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>

namespace
{

struct FieldLayout
{
  const char* name;
  std::size_t offset;
  std::size_t size;
  std::size_t expectedOffset;
  std::size_t expectedSize;
};

#define FIELD(record, field, offset, size)                                                         \
  FieldLayout                                                                                      \
  {                                                                                                \
#record "::" #field, offsetof(record, field), sizeof(record::field), offset, size              \
  }

const FieldLayout kFields[] = {
    FIELD(AEffect, magic, 0, 4),
    FIELD(AEffect, dispatcher, 8, 8),
    FIELD(AEffect, process, 16, 8),
    FIELD(AEffect, setParameter, 24, 8),
    FIELD(AEffect, getParameter, 32, 8),
    FIELD(AEffect, numPrograms, 40, 4),
    FIELD(AEffect, numParams, 44, 4),
    FIELD(AEffect, numInputs, 48, 4),
    FIELD(AEffect, numOutputs, 52, 4),
    FIELD(AEffect, flags, 56, 4),
    FIELD(AEffect, resvd1, 64, 8),
    FIELD(AEffect, resvd2, 72, 8),
    FIELD(AEffect, initialDelay, 80, 4),
    FIELD(AEffect, realQualities, 84, 4),
    FIELD(AEffect, offQualities, 88, 4),
    FIELD(AEffect, ioRatio, 92, 4),
    FIELD(AEffect, object, 96, 8),
    FIELD(AEffect, user, 104, 8),
    FIELD(AEffect, uniqueID, 112, 4),
    FIELD(AEffect, version, 116, 4),
    FIELD(AEffect, processReplacing, 120, 8),
    FIELD(AEffect, processDoubleReplacing, 128, 8),
    FIELD(AEffect, future, 136, 56),

    FIELD(ERect, top, 0, 2),
    FIELD(ERect, left, 2, 2),
    FIELD(ERect, bottom, 4, 2),
    FIELD(ERect, right, 6, 2),

    FIELD(VstTimeInfo, samplePos, 0, 8),
    FIELD(VstTimeInfo, sampleRate, 8, 8),
    FIELD(VstTimeInfo, nanoSeconds, 16, 8),
    FIELD(VstTimeInfo, ppqPos, 24, 8),
    FIELD(VstTimeInfo, tempo, 32, 8),
    FIELD(VstTimeInfo, barStartPos, 40, 8),
    FIELD(VstTimeInfo, cycleStartPos, 48, 8),
    FIELD(VstTimeInfo, cycleEndPos, 56, 8),
    FIELD(VstTimeInfo, timeSigNumerator, 64, 4),
    FIELD(VstTimeInfo, timeSigDenominator, 68, 4),
    FIELD(VstTimeInfo, smpteOffset, 72, 4),
    FIELD(VstTimeInfo, smpteFrameRate, 76, 4),
    FIELD(VstTimeInfo, samplesToNextClock, 80, 4),
    FIELD(VstTimeInfo, flags, 84, 4),

    FIELD(VstEvent, type, 0, 4),
    FIELD(VstEvent, byteSize, 4, 4),
    FIELD(VstEvent, deltaFrames, 8, 4),
    FIELD(VstEvent, flags, 12, 4),
    FIELD(VstEvent, data, 16, 16),

    FIELD(VstEvents, numEvents, 0, 4),
    FIELD(VstEvents, reserved, 8, 8),
    FIELD(VstEvents, events, 16, 16),

    FIELD(VstMidiEvent, type, 0, 4),
    FIELD(VstMidiEvent, byteSize, 4, 4),
    FIELD(VstMidiEvent, deltaFrames, 8, 4),
    FIELD(VstMidiEvent, flags, 12, 4),
    FIELD(VstMidiEvent, noteLength, 16, 4),
    FIELD(VstMidiEvent, noteOffset, 20, 4),
    FIELD(VstMidiEvent, midiData, 24, 4),
    FIELD(VstMidiEvent, detune, 28, 1),
    FIELD(VstMidiEvent, noteOffVelocity, 29, 1),
    FIELD(VstMidiEvent, reserved1, 30, 1),
    FIELD(VstMidiEvent, reserved2, 31, 1),

    FIELD(VstPinProperties, label, 0, 64),
    FIELD(VstPinProperties, flags, 64, 4),
    FIELD(VstPinProperties, arrangementType, 68, 4),
    FIELD(VstPinProperties, shortLabel, 72, 8),
    FIELD(VstPinProperties, future, 80, 48),

    FIELD(VstSpeakerProperties, azimuth, 0, 4),
    FIELD(VstSpeakerProperties, elevation, 4, 4),
    FIELD(VstSpeakerProperties, radius, 8, 4),
    FIELD(VstSpeakerProperties, reserved, 12, 4),
    FIELD(VstSpeakerProperties, name, 16, 64),
    FIELD(VstSpeakerProperties, type, 80, 4),
    FIELD(VstSpeakerProperties, future, 84, 28),

    FIELD(VstSpeakerArrangement, type, 0, 4),
    FIELD(VstSpeakerArrangement, numChannels, 4, 4),
    FIELD(VstSpeakerArrangement, speakers, 8, 8 * 112),

    FIELD(MidiKeyName, thisProgramIndex, 0, 4),
    FIELD(MidiKeyName, thisKeyNumber, 4, 4),
    FIELD(MidiKeyName, keyName, 8, 64),
    FIELD(MidiKeyName, reserved, 72, 4),
    FIELD(MidiKeyName, flags, 76, 4),
};

#undef FIELD

struct RecordSize
{
  const char* name;
  std::size_t size;
  std::size_t expected;
};

const RecordSize kRecords[] = {
    {"AEffect", sizeof(AEffect), 192},
    {"ERect", sizeof(ERect), 8},
    {"VstTimeInfo", sizeof(VstTimeInfo), 88},
    {"VstEvent", sizeof(VstEvent), 32},
    {"VstEvents", sizeof(VstEvents), 32},
    {"VstMidiEvent", sizeof(VstMidiEvent), 32},
    {"VstPinProperties", sizeof(VstPinProperties), 128},
    {"VstSpeakerProperties", sizeof(VstSpeakerProperties), 112},
    {"VstSpeakerArrangement", sizeof(VstSpeakerArrangement), 904},
    {"MidiKeyName", sizeof(MidiKeyName), 80},
};

} // namespace

TEST(VstLayout, EveryFieldSitsAtItsPublishedOffsetWithItsSize)
{
  for (const FieldLayout& f : kFields)
  {
    EXPECT_EQ(f.offset, f.expectedOffset) << f.name;
    EXPECT_EQ(f.size, f.expectedSize) << f.name;
  }
}

TEST(VstLayout, EveryRecordHasItsPublishedSize)
{
  for (const RecordSize& r : kRecords) EXPECT_EQ(r.size, r.expected) << r.name;
}

TEST(VstLayout, IntegerTypesHaveTheirWidths)
{
  EXPECT_EQ(sizeof(VstInt16), 2u);
  EXPECT_EQ(sizeof(VstInt32), 4u);
  EXPECT_EQ(sizeof(VstIntPtr), 8u);
  EXPECT_TRUE(std::is_signed<VstIntPtr>::value);
}

TEST(VstLayout, MagicAndVersionNumbers)
{
  // Four-character codes read as big-endian words: VstP, and the ID 7kq3.
  EXPECT_EQ(kEffectMagic, 0x56737450);
  EXPECT_EQ(VstFourChars('7', 'k', 'q', '3'), 0x376B7133);
  EXPECT_EQ(kVstVersion, 2400);
}

TEST(VstLayout, NumbersTheAdapterAndHostExchange)
{
  struct Number
  {
    const char* name;
    long long value;
    long long expected;
  };
  const Number numbers[] = {
      {"effFlagsHasEditor", effFlagsHasEditor, 1},
      {"effFlagsCanMono", effFlagsCanMono, 8},
      {"effFlagsCanReplacing", effFlagsCanReplacing, 16},
      {"effFlagsProgramChunks", effFlagsProgramChunks, 32},
      {"effFlagsIsSynth", effFlagsIsSynth, 256},
      {"effFlagsCanDoubleReplacing", effFlagsCanDoubleReplacing, 4096},
      {"effEditIdle", effEditIdle, 19},
      {"effIdentify", effIdentify, 22},
      {"effGetChunk", effGetChunk, 23},
      {"effSetChunk", effSetChunk, 24},
      {"effProcessEvents", effProcessEvents, 25},
      {"effGetProgramNameIndexed", effGetProgramNameIndexed, 29},
      {"effGetInputProperties", effGetInputProperties, 33},
      {"effGetPlugCategory", effGetPlugCategory, 35},
      {"effProcessVarIo", effProcessVarIo, 41},
      {"effSetSpeakerArrangement", effSetSpeakerArrangement, 42},
      {"effGetEffectName", effGetEffectName, 45},
      {"effGetVendorString", effGetVendorString, 47},
      {"effVendorSpecific", effVendorSpecific, 50},
      {"effCanDo", effCanDo, 51},
      {"effIdle", effIdle, 53},
      {"effGetVstVersion", effGetVstVersion, 58},
      {"effGetMidiKeyName", effGetMidiKeyName, 66},
      {"effGetSpeakerArrangement", effGetSpeakerArrangement, 69},
      {"effSetProcessPrecision", effSetProcessPrecision, 77},
      {"audioMasterAutomate", audioMasterAutomate, 0},
      {"audioMasterVersion", audioMasterVersion, 1},
      {"audioMasterWantMidi", audioMasterWantMidi, 6},
      {"audioMasterGetTime", audioMasterGetTime, 7},
      {"audioMasterProcessEvents", audioMasterProcessEvents, 8},
      {"audioMasterIOChanged", audioMasterIOChanged, 13},
      {"audioMasterSizeWindow", audioMasterSizeWindow, 15},
      {"audioMasterGetSampleRate", audioMasterGetSampleRate, 16},
      {"audioMasterGetVendorString", audioMasterGetVendorString, 32},
      {"audioMasterGetProductString", audioMasterGetProductString, 33},
      {"audioMasterGetVendorVersion", audioMasterGetVendorVersion, 34},
      {"audioMasterCanDo", audioMasterCanDo, 37},
      {"audioMasterUpdateDisplay", audioMasterUpdateDisplay, 42},
      {"audioMasterBeginEdit", audioMasterBeginEdit, 43},
      {"audioMasterEndEdit", audioMasterEndEdit, 44},
      {"kVstTempoValid", kVstTempoValid, 1024},
      {"kVstTimeSigValid", kVstTimeSigValid, 8192},
      {"kVstPpqPosValid", kVstPpqPosValid, 512},
      {"kVstTransportPlaying", kVstTransportPlaying, 2},
      {"kVstMidiType", kVstMidiType, 1},
      {"kVstSysExType", kVstSysExType, 6},
      {"kVstPinIsActive", kVstPinIsActive, 1},
      {"kVstPinIsStereo", kVstPinIsStereo, 2},
      {"kVstPinUseSpeaker", kVstPinUseSpeaker, 4},
      {"kSpeakerArrEmpty", kSpeakerArrEmpty, -1},
      {"kSpeakerArrMono", kSpeakerArrMono, 0},
      {"kSpeakerArrStereo", kSpeakerArrStereo, 1},
      {"kSpeakerArr51", kSpeakerArr51, 15},
      {"kSpeakerArr102", kSpeakerArr102, 28},
      {"kPlugCategEffect", kPlugCategEffect, 1},
      {"kPlugCategShell", kPlugCategShell, 10},
  };
  for (const Number& n : numbers) EXPECT_EQ(n.value, n.expected) << n.name;
}

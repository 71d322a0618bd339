#pragma once

#include "vst/VstInterface.h"

#include <vector>

// A short MIDI message at a frame of the block, as a host sends one.
VstMidiEvent MidiEvent(VstInt32 deltaFrames, unsigned char status, char data1, char data2);

// The event list a host hands to effProcessEvents, with room for as many
// entries as it is given; an entry may be none, as the interface allows.
class EventList
{
public:
  EventList() = default;
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  // The list keeps the address only: the event must outlive every use.
  void Add(VstEvent* event);
  void Add(VstMidiEvent& event);

  VstEvents* Events();

private:
  static constexpr int kHeaderWords = 2;

  // The count and the reserved field, then the addresses, laid out as the
  // record is, in words the size of an address.
  std::vector<VstEvent*> words = std::vector<VstEvent*>(kHeaderWords, nullptr);
};

#include "tests/support/MidiEvents.h"

#include <cstddef>
#include <cstring>

static_assert(offsetof(VstEvents, events) == 2 * sizeof(VstEvent*),
              "the event addresses follow two words of header");

VstMidiEvent MidiEvent(VstInt32 deltaFrames, unsigned char status, char data1, char data2)
{
  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof(VstMidiEvent);
  event.deltaFrames = deltaFrames;
  event.midiData[0] = static_cast<char>(status);
  event.midiData[1] = data1;
  event.midiData[2] = data2;
  return event;
}

void EventList::Add(VstEvent* event)
{
  words.push_back(event);
}

void EventList::Add(VstMidiEvent& event)
{
  Add(reinterpret_cast<VstEvent*>(&event));
}

VstEvents* EventList::Events()
{
  VstEvents header{};
  header.numEvents = static_cast<VstInt32>(words.size()) - kHeaderWords;
  std::memcpy(words.data(), &header, offsetof(VstEvents, events));
  return reinterpret_cast<VstEvents*>(words.data());
}

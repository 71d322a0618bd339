#pragma once

#include "clapfmt/ClapInterface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// An input event list as a host hands it to process or flush: events of any
// type, size and order, each stored as the bytes given.
class ClapInputEvents
{
public:
  ClapInputEvents();
  ClapInputEvents(const ClapInputEvents&) = delete;
  ClapInputEvents& operator=(const ClapInputEvents&) = delete;

  void Add(const void* event, size_t bytes);
  // A parameter value of the core space, with no cookie and wildcard targets.
  void AddValue(uint32_t time, clap_id id, double value);
  void Clear() { events.clear(); }
  const clap_input_events_t* List() const { return &list; }

private:
  static uint32_t Size(const clap_input_events_t* list);
  static const clap_event_header_t* Get(const clap_input_events_t* list, uint32_t index);

  // Eight-byte words keep every event's doubles aligned.
  std::vector<std::vector<uint64_t>> events;
  clap_input_events_t list;
};

// The events a plug-in pushes, copied as they come; with a capacity, the
// pushes beyond it are refused as a full host list refuses them.
class ClapOutputEvents
{
public:
  struct Event
  {
    uint16_t type;
    uint32_t time;
    clap_id paramId;
    double value; // parameter values only
  };

  explicit ClapOutputEvents(size_t capacity = SIZE_MAX);
  ClapOutputEvents(const ClapOutputEvents&) = delete;
  ClapOutputEvents& operator=(const ClapOutputEvents&) = delete;

  const clap_output_events_t* List() const { return &list; }
  const std::vector<Event>& Events() const { return events; }
  // Events of a type the plug-in must not send, or of a wrong size.
  int Malformed() const { return malformed; }
  void Clear() { events.clear(); }

private:
  static bool TryPush(const clap_output_events_t* list, const clap_event_header_t* event);

  std::vector<Event> events;
  size_t capacity;
  int malformed = 0;
  clap_output_events_t list;
};

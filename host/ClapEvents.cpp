#include "host/ClapEvents.h"

#include <cstring>

ClapInputEvents::ClapInputEvents() : list{this, Size, Get} {}

void ClapInputEvents::Add(const void* event, size_t bytes)
{
  std::vector<uint64_t> words((bytes + 7) / 8);
  std::memcpy(words.data(), event, bytes);
  events.push_back(std::move(words));
}

void ClapInputEvents::AddValue(uint32_t time, clap_id id, double value)
{
  clap_event_param_value_t event{};
  event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  event.param_id = id;
  event.note_id = -1;
  event.port_index = event.channel = event.key = -1;
  event.value = value;
  Add(&event, sizeof event);
}

uint32_t ClapInputEvents::Size(const clap_input_events_t* list)
{
  return static_cast<uint32_t>(static_cast<const ClapInputEvents*>(list->ctx)->events.size());
}

const clap_event_header_t* ClapInputEvents::Get(const clap_input_events_t* list, uint32_t index)
{
  const auto& events = static_cast<const ClapInputEvents*>(list->ctx)->events;
  if (index >= events.size()) return nullptr;
  return reinterpret_cast<const clap_event_header_t*>(events[index].data());
}

ClapOutputEvents::ClapOutputEvents(size_t limit) : capacity(limit), list{this, TryPush} {}

bool ClapOutputEvents::TryPush(const clap_output_events_t* list, const clap_event_header_t* event)
{
  auto* self = static_cast<ClapOutputEvents*>(list->ctx);
  if (!event || self->events.size() >= self->capacity) return false;
  Event copy{event->type, event->time, CLAP_INVALID_ID, 0.0};
  const bool gesture =
      event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END;
  if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_PARAM_VALUE &&
      event->size == sizeof(clap_event_param_value_t))
  {
    const auto* value = reinterpret_cast<const clap_event_param_value_t*>(event);
    copy.paramId = value->param_id;
    copy.value = value->value;
  }
  else if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && gesture &&
           event->size == sizeof(clap_event_param_gesture_t))
  {
    copy.paramId = reinterpret_cast<const clap_event_param_gesture_t*>(event)->param_id;
  }
  else
  {
    ++self->malformed;
  }
  self->events.push_back(copy);
  return true;
}

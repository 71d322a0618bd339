#include "host/HostContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Host capabilities this host answers yes to.
const char* const kCapabilities[] = {"sendVstEvents",    "sendVstMidiEvent",    "sendVstTimeInfo",
                                     "receiveVstEvents", "receiveVstMidiEvent", "acceptIOChanges"};

void CopyText(const std::string& text, void* ptr, std::size_t capacity)
{
  std::size_t length = std::min(text.size(), capacity - 1);
  char* out = static_cast<char*>(ptr);
  std::memcpy(out, text.data(), length);
  out[length] = 0;
}

VstTimeInfo InitialTimeInfo()
{
  VstTimeInfo info{};
  info.sampleRate = 44100.0;
  info.tempo = 120.0;
  info.timeSigNumerator = 4;
  info.timeSigDenominator = 4;
  info.flags =
      kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
  return info;
}

} // namespace

HostContext::HostContext() : timeInfo(InitialTimeInfo()) {}

VstIntPtr HostContext::Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt)
{
  std::lock_guard<std::mutex> lock(mutex);
  calls.push_back(HostCall{opcode, index, value, opt});
  switch (opcode)
  {
    case audioMasterVersion: return kVstVersion;
    case audioMasterGetTime: return AnswerTime(value);
    case audioMasterProcessEvents: return AnswerEvents(static_cast<const VstEvents*>(ptr));
    case audioMasterWantMidi:
    case audioMasterIOChanged:
    case audioMasterUpdateDisplay:
    case audioMasterBeginEdit:
    case audioMasterEndEdit: return 1;
    case audioMasterGetSampleRate: return VstIntPtr(sampleRate);
    case audioMasterGetBlockSize: return blockSize;
    case audioMasterGetAutomationState: return kVstAutomationOff;
    case audioMasterGetLanguage: return kVstLangEnglish;
    case audioMasterGetVendorString:
      if (!ptr) return 0;
      CopyText(kVendorString, ptr, kVstMaxVendorStrLen);
      return 1;
    case audioMasterGetProductString:
      if (!ptr || productString.empty()) return 0;
      CopyText(productString, ptr, kVstMaxProductStrLen);
      return 1;
    case audioMasterGetVendorVersion: return vendorVersion;
    case audioMasterCanDo: return ptr ? AnswerCanDo(static_cast<const char*>(ptr)) : 0;
    default:
      // Automation is only recorded; everything else is not offered.
      return 0;
  }
}

VstIntPtr HostContext::AnswerTime(VstIntPtr)
{
  // Every field is always filled, so the requested flags change nothing.
  if (!timeInfoAvailable) return 0;
  return reinterpret_cast<VstIntPtr>(&timeInfo);
}

VstIntPtr HostContext::AnswerEvents(const VstEvents* sent)
{
  if (!sent) return 0;
  for (VstInt32 i = 0; i < sent->numEvents; ++i)
  {
    if (sent->events[i]) events.push_back(*sent->events[i]);
  }
  return 1;
}

VstIntPtr HostContext::AnswerCanDo(const char* capability)
{
  for (const char* known : kCapabilities)
  {
    if (std::strcmp(capability, known) == 0) return 1;
  }
  return 0;
}

void HostContext::SetProductString(const std::string& name)
{
  Store(productString, name);
}

void HostContext::SetVendorVersion(VstIntPtr version)
{
  Store(vendorVersion, version);
}

void HostContext::SetSampleRate(double rate)
{
  std::lock_guard<std::mutex> lock(mutex);
  sampleRate = rate;
  timeInfo.sampleRate = rate;
}

void HostContext::SetBlockSize(int frames)
{
  Store(blockSize, frames);
}

void HostContext::SetTimeInfo(const VstTimeInfo& info)
{
  Store(timeInfo, info);
}

void HostContext::SetTimeInfoAvailable(bool available)
{
  Store(timeInfoAvailable, available);
}

void HostContext::AdvanceTransport(int frames)
{
  std::lock_guard<std::mutex> lock(mutex);
  VstTimeInfo& t = timeInfo;
  t.samplePos += frames;
  if (t.sampleRate <= 0 || t.timeSigDenominator <= 0) return;
  t.ppqPos = t.samplePos / t.sampleRate * t.tempo / 60.0;
  // Quarter notes per bar.
  double barLength = t.timeSigNumerator * 4.0 / t.timeSigDenominator;
  if (barLength > 0) t.barStartPos = std::floor(t.ppqPos / barLength) * barLength;
}

std::vector<HostCall> HostContext::Calls() const
{
  std::lock_guard<std::mutex> lock(mutex);
  return calls;
}

std::vector<HostCall> HostContext::Calls(VstInt32 opcode) const
{
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<HostCall> matching;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(matching),
               [opcode](const HostCall& call) { return call.opcode == opcode; });
  return matching;
}

int HostContext::Count(VstInt32 opcode) const
{
  return int(Calls(opcode).size());
}

std::vector<VstEvent> HostContext::ReceivedEvents() const
{
  std::lock_guard<std::mutex> lock(mutex);
  return events;
}

std::vector<VstMidiEvent> HostContext::ReceivedMidiEvents() const
{
  std::vector<VstMidiEvent> midi;
  for (const VstEvent& event : ReceivedEvents())
  {
    if (event.type != kVstMidiType) continue;
    VstMidiEvent copy;
    static_assert(sizeof(copy) == sizeof(event), "a MIDI event is one common event record");
    std::memcpy(&copy, &event, sizeof(copy));
    midi.push_back(copy);
  }
  return midi;
}

void HostContext::ClearLog()
{
  std::lock_guard<std::mutex> lock(mutex);
  calls.clear();
  events.clear();
}

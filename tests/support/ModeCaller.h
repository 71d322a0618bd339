#pragma once

#include <functional>
#include <string>

// Calls into a module made in the floating-point mode (MXCSR) of a host's
// thread, the test's own code running in its own mode between them. Every
// call that leaves the caller a mode other than its own is noted.
class ModeCaller
{
public:
  struct Mode
  {
    const char* name;
    unsigned int mxcsr;
  };

  // MXCSR: the six flags in bits 0-5, denormals-are-zero in bit 6, the
  // exception masks in bits 7-12, rounding in bits 13-14, flush-to-zero in
  // bit 15.
  // Every exception masked, round to nearest, nothing flushed, no flag raised.
  static constexpr Mode kDefault{"default", 0x1F80};
  // The modes hosts' threads are found in: rounding otherwise than to
  // nearest, flushing on an audio thread, flags left raised by their own code.
  static constexpr Mode kHostModes[] = {
      {"round toward zero", 0x7F80},
      {"round down", 0x3F80},
      {"round up", 0x5F80},
      {"flush-to-zero and denormals-are-zero", 0x9FC0},
      {"default with every flag raised", 0x1FBF},
  };

  explicit ModeCaller(const Mode& callerMode) : mode(callerMode.mxcsr) {}

  void In(const std::string& what, const std::function<void()>& call);

  // One line per call that changed the mode, empty when none did.
  const std::string& ModeChanges() const { return modeChanges; }

private:
  unsigned int mode;
  std::string modeChanges;
};

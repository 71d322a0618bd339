#pragma once

// The processor's floating-point mode while a host's call computes what
// reaches the sound: round to nearest, subnormals neither flushed nor read
// as zero, every exception masked, whatever the caller runs with (hosts
// often set flush-to-zero on their audio threads), so that the bits depend
// on the input alone. The caller's mode, its sticky flags included, comes
// back at the end.
//
// On x86 this is MXCSR (SSE2 arithmetic only; no x87 reaches the sound).
// The mode starts with the denormal-operand flag clear; the other sticky
// flags stay as the caller had them until the end. The flag the fast
// two-lane kernel relies on is the denormal-operand flag DE (bit 1): the
// processor sets it for every SSE2 arithmetic instruction, compare, min and
// max with a subnormal operand, and nothing in the mode clears it but
// ClearSubnormalRead. It reads true only while denormals-are-zero (bit 6)
// is off, which this mode guarantees: with it on, subnormals would be taken
// as zero unnoted. Flush-to-zero (bit 15) off keeps subnormal results, so
// that the next operation reading one notes it. Bitwise and integer
// instructions on the same registers never set it.
class FloatMode
{
public:
  FloatMode();
  // Within a call that already runs in the mode, as every host's entry does,
  // leaves the register as it is, sticky flags included: reading it costs
  // far less than writing it. Any other caller gets the full switch.
  struct Nested
  {
  };
  explicit FloatMode(Nested);
  ~FloatMode();
  FloatMode(const FloatMode&) = delete;
  FloatMode& operator=(const FloatMode&) = delete;

  // Whether an arithmetic operation has had a subnormal operand since the
  // mode began or since the last ClearSubnormalRead: the processor notes
  // every one, so that a kernel need not test its values itself.
  static bool SubnormalRead();
  static void ClearSubnormalRead();

private:
  unsigned int caller;
  bool switched;
  bool nested;
};

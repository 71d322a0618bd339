#pragma once

// The processor's floating-point mode while a host's call computes what
// reaches the sound: round to nearest, subnormals neither flushed nor read
// as zero, every exception masked, whatever the caller runs with (hosts
// often set flush-to-zero on their audio threads), so that the bits depend
// on the input alone. The caller's mode, its sticky flags included, comes
// back at the end.
class FloatMode
{
public:
  FloatMode();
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
};

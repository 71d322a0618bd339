#pragma once

#include <cstdint>

// A non-negative number of 256 bits, 12 of them before the binary point, for
// the last and most precise evaluation of our functions. Every operation
// truncates, so each one is at most one unit of the last place below the
// exact result.
class FixedPoint
{
public:
  static constexpr int kLimbs = 4;
  static constexpr int kFractionBits = 244;

  FixedPoint() = default;
  // x must be finite, non-negative and below 4096; bits of x below the last
  // place are dropped.
  static FixedPoint FromDouble(double x);
  static FixedPoint FromUnits(uint64_t units);

  FixedPoint operator+(const FixedPoint& other) const;
  // Requires *this >= other.
  FixedPoint operator-(const FixedPoint& other) const;
  // Requires a product below 4096.
  FixedPoint operator*(const FixedPoint& other) const;
  FixedPoint operator/(uint32_t divisor) const;
  bool operator<(const FixedPoint& other) const;
  bool IsZero() const;

  // The nearest double, ties to even, times 2^scale; the value must be
  // non-zero and the result a normal double.
  double Round(int scale = 0) const;

private:
  int TopBit() const;
  bool Bit(int index) const;
  bool AnyBitBelow(int index) const;

  uint64_t limb[kLimbs] = {}; // least significant first
};

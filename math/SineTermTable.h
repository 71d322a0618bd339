#pragma once

// sin and cos at c = i/128 for i = 0..128, the centres of the sine term's
// argument reduction. sinHi + sinLo is sin(c) to about 106 bits; cosHi is
// cos(c) cut to 26 bits, so that cosHi times half of a split double is exact,
// and cosLo the rest.
struct alignas(16) SineTermEntry
{
  double sinHi, sinLo;
  double cosHi, cosLo;
};

constexpr int kSineTermSteps = 128;
extern const SineTermEntry kSineTermTable[kSineTermSteps + 1];

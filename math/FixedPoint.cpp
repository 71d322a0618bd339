#include "math/FixedPoint.h"

#include <cstring>

namespace
{

using Wide = unsigned __int128;

constexpr int kMantissaBits = 52;
constexpr int kExponentBias = 1023;

} // namespace

FixedPoint FixedPoint::FromDouble(double x)
{
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int field = static_cast<int>(bits >> kMantissaBits);
  if (field == 0) return {}; // zero, or far below the last place
  const uint64_t mantissa =
      (bits & ((uint64_t(1) << kMantissaBits) - 1)) | (uint64_t(1) << kMantissaBits);
  // x = mantissa * 2^(field - bias - 52); place it at bit shift.
  const int shift = field - kExponentBias - kMantissaBits + kFractionBits;
  FixedPoint result;
  if (shift < 0)
  {
    result.limb[0] = shift > -64 ? mantissa >> -shift : 0;
    return result;
  }
  const int word = shift / 64;
  const int offset = shift % 64;
  result.limb[word] = mantissa << offset;
  if (offset != 0 && word + 1 < kLimbs) result.limb[word + 1] = mantissa >> (64 - offset);
  return result;
}

FixedPoint FixedPoint::FromUnits(uint64_t units)
{
  FixedPoint result;
  result.limb[0] = units;
  return result;
}

FixedPoint FixedPoint::operator+(const FixedPoint& other) const
{
  FixedPoint sum;
  Wide carry = 0;
  for (int i = 0; i < kLimbs; ++i)
  {
    const Wide t = Wide(limb[i]) + other.limb[i] + carry;
    sum.limb[i] = static_cast<uint64_t>(t);
    carry = t >> 64;
  }
  return sum;
}

FixedPoint FixedPoint::operator-(const FixedPoint& other) const
{
  FixedPoint difference;
  uint64_t borrow = 0;
  for (int i = 0; i < kLimbs; ++i)
  {
    const uint64_t a = limb[i];
    const uint64_t b = other.limb[i];
    difference.limb[i] = a - b - borrow;
    borrow = (a < b || (a == b && borrow)) ? 1 : 0;
  }
  return difference;
}

FixedPoint FixedPoint::operator*(const FixedPoint& other) const
{
  uint64_t full[2 * kLimbs] = {};
  for (int i = 0; i < kLimbs; ++i)
  {
    Wide carry = 0;
    for (int j = 0; j < kLimbs; ++j)
    {
      const Wide t = Wide(limb[i]) * other.limb[j] + full[i + j] + carry;
      full[i + j] = static_cast<uint64_t>(t);
      carry = t >> 64;
    }
    full[i + kLimbs] = static_cast<uint64_t>(carry);
  }
  // The product has 2 * kFractionBits bits after the point; keep kFractionBits.
  constexpr int kWords = kFractionBits / 64;
  constexpr int kBits = kFractionBits % 64;
  FixedPoint product;
  for (int i = 0; i < kLimbs; ++i)
  {
    const uint64_t low = full[i + kWords];
    const uint64_t high = i + kWords + 1 < 2 * kLimbs ? full[i + kWords + 1] : 0;
    product.limb[i] = kBits == 0 ? low : (low >> kBits) | (high << (64 - kBits));
  }
  return product;
}

FixedPoint FixedPoint::operator/(uint32_t divisor) const
{
  FixedPoint quotient;
  Wide remainder = 0;
  for (int i = kLimbs - 1; i >= 0; --i)
  {
    const Wide current = (remainder << 64) | limb[i];
    quotient.limb[i] = static_cast<uint64_t>(current / divisor);
    remainder = current % divisor;
  }
  return quotient;
}

bool FixedPoint::operator<(const FixedPoint& other) const
{
  for (int i = kLimbs - 1; i >= 0; --i)
    if (limb[i] != other.limb[i]) return limb[i] < other.limb[i];
  return false;
}

bool FixedPoint::IsZero() const
{
  for (uint64_t w : limb)
    if (w != 0) return false;
  return true;
}

int FixedPoint::TopBit() const
{
  for (int i = kLimbs - 1; i >= 0; --i)
    if (limb[i] != 0) return 64 * i + 63 - __builtin_clzll(limb[i]);
  return -1;
}

bool FixedPoint::Bit(int index) const
{
  return index >= 0 && ((limb[index / 64] >> (index % 64)) & 1) != 0;
}

bool FixedPoint::AnyBitBelow(int index) const
{
  for (int i = 0; i < kLimbs && 64 * i < index; ++i)
  {
    const int count = index - 64 * i;
    const uint64_t mask = count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    if ((limb[i] & mask) != 0) return true;
  }
  return false;
}

double FixedPoint::Round(int scale) const
{
  const int top = TopBit();
  const int last = top - kMantissaBits; // the bit of the result's last place
  uint64_t mantissa = 0;
  for (int b = top; b >= last; --b) mantissa = (mantissa << 1) | (Bit(b) ? 1 : 0);
  const bool half = Bit(last - 1);
  const bool rest = AnyBitBelow(last - 1);
  int exponent = top - kFractionBits + scale;
  if (half && (rest || (mantissa & 1) != 0))
  {
    ++mantissa;
    if (mantissa >> (kMantissaBits + 1))
    {
      mantissa >>= 1;
      ++exponent;
    }
  }
  const uint64_t bits = (uint64_t(exponent + kExponentBias) << kMantissaBits) |
                        (mantissa & ((uint64_t(1) << kMantissaBits) - 1));
  double result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

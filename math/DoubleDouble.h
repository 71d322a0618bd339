#pragma once

// An unevaluated sum hi + lo of two doubles with |lo| <= ulp(hi) / 2: about
// 106 bits, from plain IEEE double operations (no fused multiply-add), so the
// same bits come out on every machine. The error bounds quoted are relative
// to the exact result, in units of u = 2^-53.
struct DoubleDouble
{
  double hi;
  double lo;

  // Exact: hi + lo = a + b, whatever the magnitudes.
  static DoubleDouble TwoSum(double a, double b)
  {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
  }

  // Exact when |a| >= |b| or a is zero.
  static DoubleDouble FastTwoSum(double a, double b)
  {
    const double s = a + b;
    return {s, b - (s - a)};
  }

  // Veltkamp: hi holds the top 26 bits of a, lo the rest; both products of
  // two halves are exact.
  static DoubleDouble Split(double a)
  {
    constexpr double kSplitter = 134217729.0; // 2^27 + 1
    const double c = kSplitter * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
  }

  // Dekker: exact, hi + lo = a * b (no overflow or underflow in our ranges).
  static DoubleDouble TwoProduct(double a, double b)
  {
    const double p = a * b;
    const DoubleDouble sa = Split(a);
    const DoubleDouble sb = Split(b);
    const double e = ((sa.hi * sb.hi - p) + sa.hi * sb.lo + sa.lo * sb.hi) + sa.lo * sb.lo;
    return {p, e};
  }

  // Error at most 3u^2 of |a| + |b|.
  DoubleDouble operator+(const DoubleDouble& b) const
  {
    DoubleDouble s = TwoSum(hi, b.hi);
    const DoubleDouble t = TwoSum(lo, b.lo);
    s = FastTwoSum(s.hi, s.lo + t.hi);
    return FastTwoSum(s.hi, s.lo + t.lo);
  }

  DoubleDouble operator-() const { return {-hi, -lo}; }

  // Error at most 7u^2.
  DoubleDouble operator*(const DoubleDouble& b) const
  {
    const DoubleDouble p = TwoProduct(hi, b.hi);
    return FastTwoSum(p.hi, p.lo + (hi * b.lo + lo * b.hi));
  }

  // Error at most 4u^2.
  DoubleDouble operator/(double d) const
  {
    const double q = hi / d;
    const DoubleDouble p = TwoProduct(q, d);
    const double r = ((hi - p.hi) - p.lo) + lo;
    return FastTwoSum(q, r / d);
  }

  // 1 / (hi + lo), error at most 8u^2.
  DoubleDouble Reciprocal() const
  {
    const double q = 1.0 / hi;
    const DoubleDouble r = DoubleDouble{1.0, 0.0} + -(*this * DoubleDouble{q, 0.0});
    return FastTwoSum(q, r.hi / hi);
  }
};

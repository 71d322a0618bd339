#include "core/IRect.h"

#include <algorithm>

bool IRect::Contains(int32_t x, int32_t y) const
{
  return !IsEmpty() && L <= x && x < R && T <= y && y < B;
}

IRect IRect::Intersect(const IRect& other) const
{
  if (IsEmpty() || other.IsEmpty()) return IRect();
  if (R < other.L || L >= other.R || B < other.T || T >= other.B) return IRect();
  return IRect{std::max(L, other.L), std::max(T, other.T), std::min(R, other.R),
               std::min(B, other.B)};
}

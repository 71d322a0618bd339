#pragma once

#include <cstdint>

enum KitCombine : int32_t
{
  CombineCopy = 0,
  CombineAdd = 1,
  CombineDodge = 2,
};

// How a source pixel lands on a destination pixel. The weight (0 to 1) scales the
// effect; with sourceAlpha the source pixel's alpha scales it further.
struct KitBlend
{
  float weight = 1.0f;
  KitCombine combine = CombineCopy;
  bool sourceAlpha = false;
};

// The blend's result for one pixel. `coverage` (0 to 1) scales the weight, for
// antialiased and filtered edges.
uint32_t KitBlendPixel(uint32_t destination, uint32_t source, const KitBlend& blend,
                       float coverage = 1.0f);

// The weight limited to 0..1; NaN counts as 0. A result of 0 means "draw nothing".
float KitEffectiveWeight(const KitBlend& blend);

// Whether the blend replaces pixels outright, so rows can be copied as they are.
bool KitIsExactCopy(const KitBlend& blend);

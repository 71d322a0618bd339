#include "editor/kit/KitBlend.h"

#include <algorithm>

namespace
{

int Channel(uint32_t word, int shift)
{
  return static_cast<int>((word >> shift) & 255u);
}

uint32_t RoundToChannel(float value)
{
  return static_cast<uint32_t>(std::clamp(static_cast<int>(value + 0.5f), 0, 255));
}

// Copy: the destination moves toward the source by the factor (a plain mix).
float CopyChannel(int d, int s, float factor)
{
  return d + (s - d) * factor;
}

// Add: the source, scaled by the factor, is added; the sum saturates at 255.
float AddChannel(int d, int s, float factor)
{
  return std::min(255.0f, d + s * factor);
}

// Colour dodge: d / (1 − s) on the 0..1 scale, saturating (a black destination
// stays black); the dodged value is then mixed in by the factor.
float DodgeChannel(int d, int s, float factor)
{
  float dodged = s >= 255 ? (d > 0 ? 255.0f : 0.0f) : std::min(255.0f, d * 255.0f / (255 - s));
  return d + (dodged - d) * factor;
}

float CombineChannel(KitCombine combine, int d, int s, float factor)
{
  switch (combine)
  {
    case CombineAdd: return AddChannel(d, s, factor);
    case CombineDodge: return DodgeChannel(d, s, factor);
    case CombineCopy: break;
  }
  return CopyChannel(d, s, factor);
}

} // namespace

float KitEffectiveWeight(const KitBlend& blend)
{
  // Written so that NaN falls to 0.
  if (!(blend.weight > 0.0f)) return 0.0f;
  return std::min(blend.weight, 1.0f);
}

bool KitIsExactCopy(const KitBlend& blend)
{
  return blend.combine == CombineCopy && !blend.sourceAlpha && KitEffectiveWeight(blend) == 1.0f;
}

uint32_t KitBlendPixel(uint32_t destination, uint32_t source, const KitBlend& blend, float coverage)
{
  float factor = KitEffectiveWeight(blend) * std::clamp(coverage, 0.0f, 1.0f);
  const int sourceAlpha = Channel(source, 24);
  if (blend.sourceAlpha) factor *= sourceAlpha / 255.0f;
  if (!(factor > 0.0f)) return destination;

  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8)
  {
    result |= RoundToChannel(CombineChannel(blend.combine, Channel(destination, shift),
                                            Channel(source, shift), factor))
              << shift;
  }
  const int destinationAlpha = Channel(destination, 24);
  // With source alpha the coverage accumulates as in Porter-Duff "over"
  // (a = as + ad·(1 − as)), so an opaque destination stays opaque; without it the
  // alpha byte is combined like the colour bytes.
  const float alpha = blend.sourceAlpha
                          ? destinationAlpha + (255 - destinationAlpha) * factor
                          : CombineChannel(blend.combine, destinationAlpha, sourceAlpha, factor);
  return result | RoundToChannel(alpha) << 24;
}

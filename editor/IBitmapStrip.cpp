#include "editor/IBitmapStrip.h"

#include "core/Numeric.h"

#include <algorithm>

int32_t IBitmapStrip::FrameHeight() const
{
  return frameCount > 1 ? height / frameCount : height;
}

int32_t IBitmapStrip::FrameIndex(double value) const
{
  if (frameCount <= 1) return 1;
  const int fromZero = TruncateToInt((frameCount - 1) * value + 0.5);
  return std::clamp(fromZero, 0, static_cast<int>(frameCount) - 1) + 1;
}

int32_t IBitmapStrip::FrameTopRow(double value) const
{
  const int32_t index = FrameIndex(value);
  if (index == 1) return 0;
  return TruncateToInt(static_cast<double>(height) * (index - 1) / frameCount + 0.5);
}

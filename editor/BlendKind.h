#pragma once

#include <cstdint>

// How a drawing operation combines its source with the back buffer. Any value
// other than the three named after BlendAlphaOver draws as BlendAlphaOver.
enum BlendKind : int32_t
{
  BlendAlphaOver = 0,
  BlendReplace = 1,
  BlendAdditive = 2,
  BlendDodge = 3
};

// Blend kind and weight (0 to 1). The default is what a drawing operation
// uses when the caller names no blend.
struct IBlendSpec
{
  BlendKind kind = BlendAlphaOver;
  float weight = 1.0f;
};

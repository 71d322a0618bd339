#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/kit/KitBlend.h"

namespace
{

struct BlendCase
{
  const char* what;
  uint32_t destination;
  uint32_t source;
  KitBlend blend;
  uint32_t expected;
};

// Expected words worked out by hand; factor f = weight, times alpha / 255 with source alpha.
const BlendCase kCases[] = {
    {"copy at weight 1 replaces every byte",
     0x12345678,
     0x9ABCDEF0,
     {1.0f, CombineCopy, false},
     0x9ABCDEF0},
    {"copy at weight 0.25 mixes all four bytes",
     0x00000000,
     0xFFFFFFFF,
     {0.25f, CombineCopy, false},
     0x40404040},
    // f = 128/255: 255·f = 128, 128·f = 64.25, 64·f = 32.1; the alpha of an opaque
    // destination stays 255.
    {"alpha over a half-transparent source",
     0xFF000000,
     0x80FF8040,
     {1.0f, CombineCopy, true},
     0xFF804020},
    {"alpha over with source alpha 0 leaves the pixel",
     0xFF204060,
     0x00FFFFFF,
     {1.0f, CombineCopy, true},
     0xFF204060},
    {"alpha over with source alpha 255 replaces it",
     0xFF204060,
     0xFFC86432,
     {1.0f, CombineCopy, true},
     0xFFC86432},
    {"alpha over at weight 0.5", 0xFF000000, 0xFFC86432, {0.5f, CombineCopy, true}, 0xFF643219},
    // Coverage over a transparent destination: 0 + 255·(128/255) = 128.
    {"alpha over a transparent destination",
     0x00000000,
     0x80FF0000,
     {1.0f, CombineCopy, true},
     0x80800000},
    {"add sums the bytes", 0xFF102030, 0xFF203040, {1.0f, CombineAdd, false}, 0xFF305070},
    {"add saturates at 255", 0xFFF0F0F0, 0xFF202020, {1.0f, CombineAdd, false}, 0xFFFFFFFF},
    {"add at weight 0.5 adds half the source",
     0xFF101010,
     0x00404040,
     {0.5f, CombineAdd, false},
     0xFF303030},
    // 200·(128/255) = 100.4, 100·(128/255) = 50.2, 50·(128/255) = 25.1.
    {"add weighted by source alpha", 0xFF000000, 0x80C86432, {1.0f, CombineAdd, true}, 0xFF643219},
    // 128·255/127 = 257 → 255, 64·255/127 = 128.5 → 129, 32·255/127 = 64.3 → 64.
    {"dodge divides by 1 − source",
     0xFF804020,
     0xFF808080,
     {1.0f, CombineDodge, false},
     0xFFFF8140},
    {"dodge by white saturates, black stays black",
     0xFF100000,
     0xFFFFFFFF,
     {1.0f, CombineDodge, false},
     0xFFFF0000},
    {"dodge by black changes nothing",
     0xFF123456,
     0xFF000000,
     {1.0f, CombineDodge, false},
     0xFF123456},
    // 64·255/127 = 128.5; 64 + 64.5·(128/255) = 96.4.
    {"dodge weighted by source alpha",
     0xFF404040,
     0x80808080,
     {1.0f, CombineDodge, true},
     0xFF606060},
    {"weight above 1 counts as 1", 0x00000000, 0xFFFFFFFF, {3.0f, CombineCopy, false}, 0xFFFFFFFF},
};

TEST(KitBlend, CombinesPixelsAsComputedByHand)
{
  for (const BlendCase& c : kCases)
  {
    EXPECT_EQ(KitBlendPixel(c.destination, c.source, c.blend), c.expected) << c.what;
  }
}

TEST(KitBlend, WeightZeroOrNotANumberChangesNothing)
{
  const float weights[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
  for (float weight : weights)
  {
    for (KitCombine combine : {CombineCopy, CombineAdd, CombineDodge})
    {
      for (bool sourceAlpha : {false, true})
      {
        EXPECT_EQ(KitBlendPixel(0x80123456, 0xFFFFFFFF, {weight, combine, sourceAlpha}),
                  0x80123456u)
            << "weight " << weight << " combine " << combine;
      }
    }
  }
}

TEST(KitBlend, CoverageScalesTheWeight)
{
  // Half coverage of an opaque white copy at weight 1: 255·0.5 = 127.5 → 128.
  EXPECT_EQ(KitBlendPixel(0xFF000000, 0xFFFFFFFF, {1.0f, CombineCopy, false}, 0.5f), 0xFF808080u);
  EXPECT_EQ(KitBlendPixel(0xFF000000, 0xFFFFFFFF, {1.0f, CombineCopy, false}, 0.0f), 0xFF000000u);
}

TEST(KitBlend, AlphaOverMatchesTheStraightAlphaFormulaEverywhere)
{
  // d' = d + (s − d)·a/255 for each colour byte over an opaque destination.
  for (int alpha = 0; alpha <= 255; alpha += 15)
  {
    for (int d = 0; d <= 255; d += 51)
    {
      const int s = 255 - d / 2;
      const uint32_t destination = 0xFF000000u | uint32_t(d) << 16 | uint32_t(d) << 8 | uint32_t(d);
      const uint32_t source =
          uint32_t(alpha) << 24 | uint32_t(s) << 16 | uint32_t(s) << 8 | uint32_t(s);
      const uint32_t result = KitBlendPixel(destination, source, {1.0f, CombineCopy, true});
      const double ideal = d + (s - d) * alpha / 255.0;
      EXPECT_NEAR(double(result & 255), ideal, 0.5) << "alpha " << alpha << " d " << d;
      EXPECT_EQ(result >> 24, 255u);
    }
  }
}

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "editor/kit/KitMemoryBitmap.h"
#include "editor/kit/KitResample.h"

namespace
{

constexpr float kHalfPi = 1.5707963267948966f;
constexpr float kPi = 3.141592653589793f;
constexpr uint32_t kBackground = 0x11223344;

// Distinct opaque pixels: 0xFF000000 | (16·(x + 1)) << 8 | 16·(y + 1).
uint32_t PositionWord(int x, int y)
{
  return 0xFF000000u | uint32_t(16 * (x + 1)) << 8 | uint32_t(16 * (y + 1));
}

KitMemoryBitmap PositionBitmap(int width, int height)
{
  KitMemoryBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x) bitmap.View().Row(y)[x] = PositionWord(x, y);
  }
  return bitmap;
}

KitMemoryBitmap FilledBitmap(int width, int height, uint32_t word)
{
  KitMemoryBitmap bitmap(width, height);
  std::fill(bitmap.Pixels(), bitmap.Pixels() + width * height, word);
  return bitmap;
}

TEST(KitBlitScaled, DoublingATwoByTwoGivesTheBilinearValues)
{
  // Opaque, and channel values multiples of 16, so every bilinear mix below is an integer.
  const uint32_t corners[2][2] = {{0xFF0000A0, 0xFFF00020}, {0xFF303000, 0xFF60F0F0}}; // [y][x]
  KitMemoryBitmap source(2, 2);
  for (int y = 0; y < 2; ++y) std::copy(corners[y], corners[y] + 2, source.View().Row(y));
  KitMemoryBitmap destination = FilledBitmap(4, 4, kBackground);

  KitBlitScaled(destination.View(), source.View(), {0, 0, 4, 4}, {0, 0, 2, 2},
                {1.0f, CombineCopy, false});

  // Destination pixel centre i + 0.5 sits at source index (i + 0.5)/2 − 0.5, held
  // inside 0..1 at the edges: 0, 0.25, 0.75, 1.
  const double positions[4] = {0, 0.25, 0.75, 1};
  for (int y = 0; y < 4; ++y)
  {
    for (int x = 0; x < 4; ++x)
    {
      const double fx = positions[x], fy = positions[y];
      uint32_t expected = 0;
      for (int shift = 0; shift <= 24; shift += 8)
      {
        auto c = [&](int cy, int cx) { return double((corners[cy][cx] >> shift) & 255); };
        const double value = (1 - fx) * (1 - fy) * c(0, 0) + fx * (1 - fy) * c(0, 1) +
                             (1 - fx) * fy * c(1, 0) + fx * fy * c(1, 1);
        expected |= uint32_t(value) << shift;
      }
      EXPECT_EQ(destination.View().Row(y)[x], expected) << x << "," << y;
    }
  }
}

TEST(KitBlitScaled, TransparentNeighboursLendNoColour)
{
  // Opaque red beside transparent black, stretched from 2 to 4 pixels: the alpha
  // falls 255, 191.25, 63.75, 0 while the colour stays red where any alpha is left.
  KitMemoryBitmap source(2, 1);
  source.Pixels()[0] = 0xFFFF0000;
  source.Pixels()[1] = 0x00000000;
  KitMemoryBitmap destination = FilledBitmap(4, 1, kBackground);
  KitBlitScaled(destination.View(), source.View(), {0, 0, 4, 1}, {0, 0, 2, 1},
                {1.0f, CombineCopy, false});
  const uint32_t expected[4] = {0xFFFF0000, 0xBFFF0000, 0x40FF0000, 0x00000000};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(destination.Pixels()[x], expected[x]) << x;
}

TEST(KitBlitScaled, SameSizeIsACopyAndClipsToTheDestination)
{
  const KitMemoryBitmap source = PositionBitmap(4, 3);
  KitMemoryBitmap destination = FilledBitmap(3, 3, kBackground);
  // Source (1, 0)–(4, 3) lands at (−1, 1)–(2, 4): only columns 0, 1 and rows 1, 2 show.
  KitBlitScaled(destination.View(), source.View(), {-1, 1, 2, 4}, {1, 0, 4, 3},
                {1.0f, CombineCopy, false});
  for (int y = 0; y < 3; ++y)
  {
    for (int x = 0; x < 3; ++x)
    {
      const uint32_t expected = x < 2 && y >= 1 ? PositionWord(x + 2, y - 1) : kBackground;
      EXPECT_EQ(destination.View().Row(y)[x], expected) << x << "," << y;
    }
  }
}

struct RotationCase
{
  const char* what;
  float angle;
  // Which source pixel destination (x, y) of a 4 × 4 shows.
  int (*sourceX)(int x, int y);
  int (*sourceY)(int x, int y);
};

TEST(KitBlitRotated, QuarterTurnsMoveWholePixels)
{
  const RotationCase cases[] = {
      {"no rotation is a copy", 0.0f, [](int x, int) { return x; }, [](int, int y) { return y; }},
      // Clockwise on screen: the top-right source corner goes to the bottom right.
      {"90 degrees", kHalfPi, [](int, int y) { return y; }, [](int x, int) { return 3 - x; }},
      {"180 degrees", kPi, [](int x, int) { return 3 - x; }, [](int, int y) { return 3 - y; }},
      {"-90 degrees", -kHalfPi, [](int, int y) { return 3 - y; }, [](int x, int) { return x; }},
  };
  const KitMemoryBitmap source = PositionBitmap(4, 4);
  for (const RotationCase& c : cases)
  {
    KitMemoryBitmap destination = FilledBitmap(4, 4, kBackground);
    KitBlitRotated(destination.View(), source.View(), {0, 0, 4, 4}, {0, 0, 4, 4}, c.angle, false,
                   {1.0f, CombineCopy, false}, 0.0f, 0.0f);
    for (int y = 0; y < 4; ++y)
    {
      for (int x = 0; x < 4; ++x)
      {
        EXPECT_EQ(destination.View().Row(y)[x], PositionWord(c.sourceX(x, y), c.sourceY(x, y)))
            << c.what << " at " << x << "," << y;
      }
    }
  }
}

TEST(KitBlitRotated, NoRotationCopiesExactlyAtAnOffset)
{
  const KitMemoryBitmap source = PositionBitmap(5, 3);
  KitMemoryBitmap destination = FilledBitmap(8, 6, kBackground);
  KitBlitRotated(destination.View(), source.View(), {2, 1, 7, 4}, {0, 0, 5, 3}, 0.0f, true,
                 {1.0f, CombineCopy, false}, 0.0f, 0.0f);
  for (int y = 0; y < 6; ++y)
  {
    for (int x = 0; x < 8; ++x)
    {
      const bool inside = x >= 2 && x < 7 && y >= 1 && y < 4;
      EXPECT_EQ(destination.View().Row(y)[x], inside ? PositionWord(x - 2, y - 1) : kBackground)
          << x << "," << y;
    }
  }
}

TEST(KitBlitRotated, CentreOffsetMovesThePivot)
{
  // Half a turn about (2.5, 2) instead of (2, 2): destination column x shows source
  // column 4 − x, so column 0 would need column 4, which the source lacks. With
  // source alpha the transparent outside leaves that column alone however the
  // rounding of π falls.
  const KitMemoryBitmap source = PositionBitmap(4, 4);
  KitMemoryBitmap destination = FilledBitmap(4, 4, kBackground);
  KitBlitRotated(destination.View(), source.View(), {0, 0, 4, 4}, {0, 0, 4, 4}, kPi, false,
                 {1.0f, CombineCopy, true}, 0.5f, 0.0f);
  for (int y = 0; y < 4; ++y)
  {
    EXPECT_EQ(destination.View().Row(y)[0], kBackground) << y;
    for (int x = 1; x < 4; ++x)
      EXPECT_EQ(destination.View().Row(y)[x], PositionWord(4 - x, 3 - y)) << x << "," << y;
  }
}

TEST(KitBlitRotated, ConfinedSamplingStaysInsideTheSourceRectangle)
{
  // A quarter turn of the 4 × 2 strip at the top of a 4 × 4 source, about (2, 1):
  // destination (x, y) shows source (y + 1, 2 − x). Column 0 needs source row 2,
  // which lies outside the strip but inside the bitmap.
  const KitMemoryBitmap source = PositionBitmap(4, 4);
  for (bool confined : {true, false})
  {
    KitMemoryBitmap destination = FilledBitmap(4, 2, kBackground);
    KitBlitRotated(destination.View(), source.View(), {0, 0, 4, 2}, {0, 0, 4, 2}, kHalfPi, confined,
                   {1.0f, CombineCopy, true}, 0.0f, 0.0f);
    for (int y = 0; y < 2; ++y)
    {
      EXPECT_EQ(destination.View().Row(y)[0], confined ? kBackground : PositionWord(y + 1, 2)) << y;
      EXPECT_EQ(destination.View().Row(y)[1], PositionWord(y + 1, 1)) << y;
      EXPECT_EQ(destination.View().Row(y)[2], PositionWord(y + 1, 0)) << y;
      EXPECT_EQ(destination.View().Row(y)[3], kBackground) << y; // source row −1
    }
  }
}

TEST(KitBlitRotated, FilteredEdgesAndWeightZero)
{
  // A white 4 × 4 turned by 45 degrees over black.
  const KitMemoryBitmap source = FilledBitmap(4, 4, 0xFFFFFFFF);
  KitMemoryBitmap destination = FilledBitmap(4, 4, 0xFF000000);
  KitBlitRotated(destination.View(), source.View(), {0, 0, 4, 4}, {0, 0, 4, 4}, kPi / 4, false,
                 {0.0f, CombineCopy, true}, 0.0f, 0.0f);
  EXPECT_EQ(destination.View().Row(1)[1], 0xFF000000u);

  KitBlitRotated(destination.View(), source.View(), {0, 0, 4, 4}, {0, 0, 4, 4}, kPi / 4, false,
                 {1.0f, CombineCopy, true}, 0.0f, 0.0f);
  EXPECT_EQ(destination.View().Row(1)[1], 0xFFFFFFFFu);
  EXPECT_EQ(destination.View().Row(0)[1], 0xFFFFFFFFu);
  // Pixel (0, 0), centre (0.5, 0.5), turned back about (2, 2) lands at source index
  // (2 − 3·√½ − 0.5, 1.5): fx = that + 1 of the way from the transparent column −1
  // to column 0, so alpha 255·fx and white over black gives that grey.
  const double fx = 2 - 3 * std::sqrt(0.5) - 0.5 + 1;
  const uint32_t corner = destination.View().Row(0)[0];
  EXPECT_NEAR(double(corner & 255), 255 * fx, 1.0);
  EXPECT_EQ(corner >> 24, 255u);
  EXPECT_EQ(corner & 255, (corner >> 8) & 255);
}

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <utility>

#include "editor/kit/KitMemoryBitmap.h"
#include "editor/kit/KitShapes.h"

namespace
{

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr double kPi = 3.141592653589793;
const KitBlend kSolid{1.0f, CombineCopy, false};

using PixelSet = std::set<std::pair<int, int>>;

KitMemoryBitmap BlackBitmap(int width, int height)
{
  KitMemoryBitmap bitmap(width, height);
  std::fill(bitmap.Pixels(), bitmap.Pixels() + width * height, kBlack);
  return bitmap;
}

PixelSet ChangedPixels(const KitMemoryBitmap& bitmap)
{
  PixelSet changed;
  for (int y = 0; y < bitmap.Height(); ++y)
  {
    for (int x = 0; x < bitmap.Width(); ++x)
    {
      if (bitmap.View().Row(y)[x] != kBlack) changed.insert({x, y});
    }
  }
  return changed;
}

PixelSet LinePixels(int width, int height, int x1, int y1, int x2, int y2)
{
  KitMemoryBitmap bitmap = BlackBitmap(width, height);
  KitDrawLine(bitmap.View(), x1, y1, x2, y2, kWhite, kSolid, false);
  return ChangedPixels(bitmap);
}

struct LineCase
{
  int x1, y1, x2, y2;
};

TEST(KitDrawLine, OnePixelPerStepOfTheLongerAxisWithinHalfAPixel)
{
  const LineCase cases[] = {{1, 2, 6, 2}, {3, 0, 3, 7}, {0, 0, 7, 7}, {0, 0, 7, 3},
                            {2, 0, 4, 9}, {7, 1, 0, 6}, {5, 5, 5, 5}};
  for (const LineCase& c : cases)
  {
    const PixelSet pixels = LinePixels(10, 10, c.x1, c.y1, c.x2, c.y2);
    const bool steep = std::abs(c.y2 - c.y1) > std::abs(c.x2 - c.x1);
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(int(pixels.size()), steps) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    EXPECT_TRUE(pixels.count({c.x1, c.y1}) && pixels.count({c.x2, c.y2}));
    for (const auto& [x, y] : pixels)
    {
      // Distance along the shorter axis from the ideal line.
      const double major = steep ? y : x, minor = steep ? x : y;
      const double a1 = steep ? c.y1 : c.x1, b1 = steep ? c.x1 : c.y1, a2 = steep ? c.y2 : c.x2,
                   b2 = steep ? c.x2 : c.y2;
      const double ideal = a1 == a2 ? b1 : b1 + (major - a1) * (b2 - b1) / (a2 - a1);
      EXPECT_LE(std::fabs(minor - ideal), 0.5) << x << "," << y;
    }
    EXPECT_EQ(pixels, LinePixels(10, 10, c.x2, c.y2, c.x1, c.y1)) << "drawn backwards";
  }
}

TEST(KitDrawLine, ClipsToTheBitmap)
{
  PixelSet diagonal;
  for (int i = 0; i < 8; ++i) diagonal.insert({i, i});
  EXPECT_EQ(LinePixels(8, 8, -5, -5, 20, 20), diagonal);
  // Ends at the integer limits: the walk covers only the bitmap's columns.
  EXPECT_EQ(LinePixels(8, 8, INT_MIN, 3, INT_MAX, 3).size(), 8u);
  EXPECT_TRUE(LinePixels(8, 8, -9, 0, -1, 7).empty());
}

TEST(KitDrawLine, AntialiasingSharesEachStepBetweenTwoPixels)
{
  // From (0, 0) to (4, 1) the ideal y is x/4: at x = 1 the pixels y = 0 and 1 get
  // 0.75 and 0.25 of white (191.25, 63.75), at x = 2 half each (127.5 → 128).
  KitMemoryBitmap bitmap = BlackBitmap(5, 2);
  KitDrawLine(bitmap.View(), 0, 0, 4, 1, kWhite, kSolid, true);
  const uint32_t expected[2][5] = {{0xFFFFFFFF, 0xFFBFBFBF, 0xFF808080, 0xFF404040, 0xFF000000},
                                   {0xFF000000, 0xFF404040, 0xFF808080, 0xFFBFBFBF, 0xFFFFFFFF}};
  for (int y = 0; y < 2; ++y)
  {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap.View().Row(y)[x], expected[y][x]) << x << "," << y;
  }
}

TEST(KitDrawCircle, PixelsLieOnTheRadiusWithoutGaps)
{
  KitMemoryBitmap bitmap = BlackBitmap(21, 21);
  KitDrawCircle(bitmap.View(), 10, 10, 5, kWhite, kSolid, false);
  const PixelSet pixels = ChangedPixels(bitmap);
  for (auto point : {std::pair{15, 10}, std::pair{5, 10}, std::pair{10, 5}, std::pair{10, 15}})
  {
    EXPECT_TRUE(pixels.count(point)) << point.first << "," << point.second;
  }
  for (const auto& [x, y] : pixels)
  {
    EXPECT_LT(std::fabs(std::hypot(x - 10, y - 10) - 5), 0.5) << x << "," << y;
    EXPECT_TRUE(pixels.count({20 - x, y}) && pixels.count({x, 20 - y}))
        << "mirror of " << x << "," << y;
  }
  // Connected: every pixel has a neighbour among the eight around it, in both directions.
  for (const auto& [x, y] : pixels)
  {
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy)
    {
      for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && pixels.count({x + dx, y + dy});
    }
    EXPECT_GE(neighbours, 2) << x << "," << y;
  }
}

TEST(KitDrawCircle, AntialiasingFadesWithDistanceFromTheRadius)
{
  KitMemoryBitmap bitmap = BlackBitmap(21, 21);
  KitDrawCircle(bitmap.View(), 10, 10, 5, kWhite, kSolid, true);
  EXPECT_EQ(bitmap.View().Row(10)[15], kWhite);
  EXPECT_EQ(bitmap.View().Row(10)[10], kBlack);
  // (15, 11) is √26 from the centre: coverage 1 − (√26 − 5).
  const double grey = 255 * (1 - (std::sqrt(26.0) - 5));
  EXPECT_NEAR(double(bitmap.View().Row(11)[15] & 255), grey, 0.5);
}

TEST(KitDrawArc, CoversOnlyItsClockwiseSweep)
{
  // From 0 (up) to π/2 (right): the top-right quarter.
  for (auto angles : {std::pair{0.0, kPi / 2}, std::pair{kPi / 2, 0.0}})
  {
    KitMemoryBitmap bitmap = BlackBitmap(21, 21);
    KitDrawArc(bitmap.View(), 10, 10, 5, float(angles.first), float(angles.second), kWhite, kSolid,
               false);
    const PixelSet pixels = ChangedPixels(bitmap);
    EXPECT_TRUE(pixels.count({10, 5}));
    EXPECT_TRUE(pixels.count({15, 10}));
    EXPECT_TRUE(pixels.count({13, 6})); // 3-4-5: on the circle, up and right
    for (const auto& [x, y] : pixels) EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
  }
  // A sweep of a whole turn or more is the circle.
  KitMemoryBitmap arc = BlackBitmap(21, 21);
  KitMemoryBitmap circle = BlackBitmap(21, 21);
  KitDrawArc(arc.View(), 10, 10, 5, -1.0f, float(2 * kPi), kWhite, kSolid, false);
  KitDrawCircle(circle.View(), 10, 10, 5, kWhite, kSolid, false);
  EXPECT_EQ(ChangedPixels(arc), ChangedPixels(circle));
}

TEST(KitShapes, WeightZeroAndBadValuesDrawNothing)
{
  KitMemoryBitmap bitmap = BlackBitmap(9, 9);
  const KitBlend none{0.0f, CombineCopy, false};
  KitDrawLine(bitmap.View(), 0, 0, 8, 8, kWhite, none, true);
  KitDrawCircle(bitmap.View(), 4, 4, 3, kWhite, none, false);
  KitDrawArc(bitmap.View(), 4, 4, 3, 0, 3, kWhite, none, true);
  KitDrawCircle(bitmap.View(), 4, 4, -3, kWhite, kSolid, false);
  KitDrawCircle(bitmap.View(), std::nanf(""), 4, 3, kWhite, kSolid, false);
  KitDrawArc(bitmap.View(), 4, 4, 3, 0, std::nanf(""), kWhite, kSolid, false);
  EXPECT_TRUE(ChangedPixels(bitmap).empty());
}

} // namespace

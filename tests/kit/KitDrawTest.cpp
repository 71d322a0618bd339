#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "editor/kit/KitDraw.h"

namespace
{

// A source whose every pixel says where it is: 0xFF000000 | x << 8 | y.
KitMemoryBitmap PositionBitmap(int width, int height)
{
  KitMemoryBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x)
      bitmap.View().Row(y)[x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
  }
  return bitmap;
}

void Fill(const KitBitmap& bitmap, uint32_t word)
{
  for (int y = 0; y < bitmap.height; ++y)
    std::fill(bitmap.Row(y), bitmap.Row(y) + bitmap.width, word);
}

TEST(KitMemoryBitmap, HasTheRequestedSizeOrNone)
{
  KitMemoryBitmap bitmap(7, 3);
  EXPECT_EQ(bitmap.Width(), 7);
  EXPECT_EQ(bitmap.Height(), 3);
  EXPECT_EQ(bitmap.Span(), 7);
  ASSERT_NE(bitmap.Pixels(), nullptr);
  EXPECT_EQ(bitmap.Pixels()[20], 0u);

  EXPECT_FALSE(bitmap.Resize(-1, 4));
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
  EXPECT_EQ(bitmap.Pixels(), nullptr);

  // Far more memory than any machine has: the bitmap stays 0 × 0.
  KitMemoryBitmap huge(INT_MAX, INT_MAX);
  EXPECT_EQ(huge.Width(), 0);
  EXPECT_EQ(huge.Height(), 0);
}

TEST(KitBlit, CopyAtWeightOneWithoutAlphaIsByteExact)
{
  // Every byte value, including alphas that alpha blending would act on.
  KitMemoryBitmap source(16, 16);
  for (int i = 0; i < 256; ++i)
    source.Pixels()[i] = uint32_t(i) * 0x01010101u ^ uint32_t(i * 7) << 24 ^ uint32_t(i) << 3;
  // A destination with a row span wider than its width, as a system bitmap may have.
  std::vector<uint32_t> memory(18 * 16, 0xDEADBEEF);
  const KitBitmap destination{memory.data(), 16, 16, 18};

  KitBlit(destination, source.View(), 0, 0, {0, 0, 16, 16}, {1.0f, CombineCopy, false});

  for (int y = 0; y < 16; ++y)
  {
    EXPECT_EQ(std::memcmp(destination.Row(y), source.View().Row(y), 16 * sizeof(uint32_t)), 0)
        << "row " << y;
    EXPECT_EQ(destination.Row(y)[16], 0xDEADBEEFu);
    EXPECT_EQ(destination.Row(y)[17], 0xDEADBEEFu);
  }
}

struct ClipCase
{
  const char* what;
  int x, y;
  KitRect sourceRect;
};

// The naive rule: destination pixel (px, py) shows source (px − x + left, py − y + top)
// when that lies inside both the source rectangle and the source bitmap.
uint32_t ExpectedAfterBlit(const ClipCase& c, const KitBitmap& source, int px, int py,
                           uint32_t background)
{
  const long long sx = (long long)px - c.x + c.sourceRect.left,
                  sy = (long long)py - c.y + c.sourceRect.top;
  const bool inRect = sx >= c.sourceRect.left && sx < c.sourceRect.right &&
                      sy >= c.sourceRect.top && sy < c.sourceRect.bottom;
  const bool inSource = sx >= 0 && sy >= 0 && sx < source.width && sy < source.height;
  return inRect && inSource ? source.Row(int(sy))[sx] : background;
}

TEST(KitBlit, ClipsSourceAndDestination)
{
  const ClipCase cases[] = {
      {"inside both", 1, 1, {1, 1, 3, 4}},
      {"source rectangle beyond the source's left and top", 1, 1, {-2, -1, 3, 3}},
      {"source rectangle beyond the source's right and bottom", 0, 0, {2, 3, 9, 9}},
      {"destination off the left and top", -2, -1, {0, 0, 4, 4}},
      {"destination off the right and bottom", 3, 4, {0, 0, 4, 4}},
      {"both clipped at once", -1, 3, {-1, -2, 5, 5}},
      {"inverted source rectangle", 0, 0, {3, 3, 1, 1}},
      {"entirely outside the destination", 9, 0, {0, 0, 4, 4}},
      {"near the integer limits", INT_MAX - 1, INT_MIN + 1, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
  };
  const KitMemoryBitmap source = PositionBitmap(4, 4);
  KitMemoryBitmap destination(5, 5);
  for (const ClipCase& c : cases)
  {
    Fill(destination.View(), 0x11111111);
    KitBlit(destination.View(), source.View(), c.x, c.y, c.sourceRect, {1.0f, CombineCopy, false});
    for (int py = 0; py < 5; ++py)
    {
      for (int px = 0; px < 5; ++px)
      {
        EXPECT_EQ(destination.View().Row(py)[px],
                  ExpectedAfterBlit(c, source.View(), px, py, 0x11111111))
            << c.what << " at " << px << "," << py;
      }
    }
  }
}

TEST(KitBlit, BlendsEachPixelAndWeightZeroDrawsNothing)
{
  KitMemoryBitmap source(2, 1);
  source.Pixels()[0] = 0x80FF8040; // half-transparent
  source.Pixels()[1] = 0x00FFFFFF; // transparent
  KitMemoryBitmap destination(2, 1);
  Fill(destination.View(), 0xFF000000);

  KitBlit(destination.View(), source.View(), 0, 0, {0, 0, 2, 1}, {0.0f, CombineCopy, false});
  EXPECT_EQ(destination.Pixels()[0], 0xFF000000u);

  KitBlit(destination.View(), source.View(), 0, 0, {0, 0, 2, 1}, {1.0f, CombineCopy, true});
  EXPECT_EQ(destination.Pixels()[0], 0xFF804020u); // 255·128/255, 128·128/255, 64·128/255
  EXPECT_EQ(destination.Pixels()[1], 0xFF000000u);
}

TEST(KitCopyBitmap, TakesTheSourceSizeAndPixels)
{
  const KitMemoryBitmap source = PositionBitmap(3, 2);
  KitMemoryBitmap destination(10, 10);
  ASSERT_TRUE(KitCopyBitmap(destination, source.View()));
  ASSERT_EQ(destination.Width(), 3);
  ASSERT_EQ(destination.Height(), 2);
  EXPECT_EQ(std::memcmp(destination.Pixels(), source.Pixels(), 6 * sizeof(uint32_t)), 0);
}

TEST(KitClearMasked, AndsThenOrsInsideTheClippedRectangle)
{
  KitMemoryBitmap bitmap(3, 3);
  Fill(bitmap.View(), 0x80123456);
  KitClearMasked(bitmap.View(), {1, 1, 7, 7}, 0x00FFFFFF, 0x00000001);
  for (int y = 0; y < 3; ++y)
  {
    for (int x = 0; x < 3; ++x)
    {
      const uint32_t expected = x >= 1 && y >= 1 ? 0x00123457u : 0x80123456u;
      EXPECT_EQ(bitmap.View().Row(y)[x], expected) << x << "," << y;
    }
  }
}

TEST(KitFillRect, FillsTheClippedRectangleWithTheBlend)
{
  KitMemoryBitmap bitmap(4, 3);
  Fill(bitmap.View(), 0xFF000000);
  KitFillRect(bitmap.View(), {-2, -2, 2, 1}, 0xFFFFFFFF, {1.0f, CombineCopy, false});
  KitFillRect(bitmap.View(), {3, 0, 9, 9}, 0xFFC86432, {0.5f, CombineCopy, false});
  KitFillRect(bitmap.View(), {0, 0, 4, 3}, 0xFFFFFFFF, {0.0f, CombineCopy, false});
  for (int y = 0; y < 3; ++y)
  {
    for (int x = 0; x < 4; ++x)
    {
      uint32_t expected = 0xFF000000;
      if (x < 2 && y < 1) expected = 0xFFFFFFFF;
      if (x == 3) expected = 0xFF643219; // half of 200, 100, 50
      EXPECT_EQ(bitmap.View().Row(y)[x], expected) << x << "," << y;
    }
  }
}

TEST(KitPixel, PutBlendsAndGetReadsInsideOnly)
{
  KitMemoryBitmap bitmap(2, 2);
  KitPutPixel(bitmap.View(), 1, 0, 0xFF102030, {1.0f, CombineAdd, false});
  KitPutPixel(bitmap.View(), 1, 0, 0xFF102030, {1.0f, CombineAdd, false});
  EXPECT_EQ(KitGetPixel(bitmap.View(), 1, 0), 0xFF204060u);
  KitPutPixel(bitmap.View(), 2, 0, 0xFFFFFFFF, {});
  KitPutPixel(bitmap.View(), -1, 1, 0xFFFFFFFF, {});
  for (uint32_t word : {KitGetPixel(bitmap.View(), 0, 0), KitGetPixel(bitmap.View(), 0, 1),
                        KitGetPixel(bitmap.View(), 1, 1)})
  {
    EXPECT_EQ(word, 0u);
  }
  EXPECT_EQ(KitGetPixel(bitmap.View(), 2, 0), 0u);
  EXPECT_EQ(KitGetPixel(bitmap.View(), 0, -1), 0u);

  // A 0 × 0 bitmap draws and reads nothing.
  KitMemoryBitmap none;
  KitPutPixel(none.View(), 0, 0, 0xFFFFFFFF, {});
  EXPECT_EQ(KitGetPixel(none.View(), 0, 0), 0u);
}

} // namespace

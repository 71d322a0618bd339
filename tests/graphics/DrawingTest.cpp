// The drawing backend's primitives, seen through the back buffer's pixels.
#include "editor/IControl.h"
#include "editor/IGraphicsHeadless.h"
#include "editor/kit/KitMemoryBitmap.h"
#include "plug/velmarra.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

constexpr uint32_t kRed = 0xFFFF0000u;

// A control that draws whatever the test asks, to run inside a redraw pass.
class DrawingControl : public IControl
{
public:
  DrawingControl(std::function<void(IGraphicsCore&)> drawing)
    : IControl(nullptr, IRect{0, 0, 64, 48}, -1), draw(std::move(drawing))
  {
  }
  void Render(IGraphicsCore& graphics) override { draw(graphics); }

private:
  std::function<void(IGraphicsCore&)> draw;
};

class Drawing : public ::testing::Test
{
protected:
  Drawing() { graphics.CreateBackBuffer(); }

  // Runs draw inside a redraw pass over area.
  void PaintWith(const IRect& area, std::function<void(IGraphicsCore&)> draw)
  {
    graphics.AddControl(new DrawingControl(std::move(draw)));
    graphics.PaintArea(area);
  }
  uint32_t Pixel(int x, int y) { return graphics.ReadPixel(x, y).Pack(); }

  velmarra plug{nullptr};
  IGraphicsHeadless graphics{plug, 64, 48, 30, nullptr};
};

// A 4 × 4 strip whose pixel (x, y) is 0xFF0000yx, to see which source pixel
// lands where.
struct NumberedStrip
{
  NumberedStrip() : bitmap(4, 4)
  {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) bitmap.View().Row(y)[x] = 0xFF000000u | uint32_t(y << 4 | x);
  }
  IBitmapStrip Strip() { return IBitmapStrip{&bitmap, 4, 4, 1}; }
  KitMemoryBitmap bitmap;
};

} // namespace

TEST_F(Drawing, BlitCopiesOnlyWhatTheRedrawAreaReaches)
{
  NumberedStrip source;
  const IBlendSpec replace{BlendReplace, 1.0f};
  PaintWith(IRect{12, 11, 40, 40},
            [&](IGraphicsCore& g)
            {
              g.BlitBitmap(source.Strip(), IRect{10, 10, 14, 14}, 0, 0, replace); // partly inside
              g.BlitBitmap(source.Strip(), IRect{50, 0, 54, 4}, 0, 0, replace);   // outside
            });
  for (int y = 10; y < 14; ++y)
  {
    for (int x = 10; x < 14; ++x)
    {
      const bool inside = x >= 12 && y >= 11;
      const uint32_t expected = inside ? 0xFF000000u | uint32_t((y - 10) << 4 | (x - 10)) : 0u;
      EXPECT_EQ(Pixel(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(Pixel(50, 0), 0u);
}

TEST_F(Drawing, PointsRoundToTheNearestPixel)
{
  const IColourARGB red = IColourARGB::FromPixel(kRed);
  PaintWith(IRect{0, 0, 64, 48},
            [&](IGraphicsCore& g)
            {
              g.PlotPoint(red, 2.5f, 3.49f, IBlendSpec{});
              g.PlotPoint(red, -0.7f, 0.0f, IBlendSpec{});
            });
  EXPECT_EQ(Pixel(3, 3), kRed);
  EXPECT_EQ(Pixel(2, 3), 0u);
  EXPECT_EQ(Pixel(3, 4), 0u);
  EXPECT_EQ(Pixel(0, 0), kRed);
}

TEST_F(Drawing, LinesStartAtTheTruncatedPoint)
{
  const IColourARGB red = IColourARGB::FromPixel(kRed);
  PaintWith(IRect{0, 0, 64, 48}, [&](IGraphicsCore& g)
            { g.StrokeLine(red, 3.9f, 0.2f, 3.9f, 5.8f, IBlendSpec{}, false); });
  for (int y = 0; y <= 5; ++y) EXPECT_EQ(Pixel(3, y), kRed) << y;
  EXPECT_EQ(Pixel(4, 0), 0u);
  EXPECT_EQ(Pixel(3, 6), 0u);
}

TEST_F(Drawing, SpansClampToTheEditor)
{
  const IColourARGB red = IColourARGB::FromPixel(kRed);
  const IColourARGB blue = IColourARGB::FromPixel(0xFF0000FFu);
  graphics.PaintVerticalSpan(red, -5, 2, 4);
  graphics.PaintVerticalSpan(red, 20, 10, 9);
  graphics.PaintVerticalSpan(red, 30, 40, 1000);
  graphics.PaintHorizontalSpan(blue, 100, 60, 70);
  for (int y = 2; y <= 4; ++y) EXPECT_EQ(Pixel(0, y), kRed);
  EXPECT_EQ(Pixel(0, 5), 0u);
  EXPECT_EQ(Pixel(20, 9), 0u);
  EXPECT_EQ(Pixel(20, 10), 0u);
  EXPECT_EQ(Pixel(30, 47), kRed);
  EXPECT_EQ(Pixel(30, 39), 0u);
  EXPECT_EQ(Pixel(60, 47), 0xFF0000FFu);
  EXPECT_EQ(Pixel(63, 47), 0xFF0000FFu);
}

TEST_F(Drawing, PixelsOutsideTheBufferAreIgnored)
{
  graphics.WritePixel(IColourARGB::FromPixel(kRed), 64, 0);
  graphics.WritePixel(IColourARGB::FromPixel(kRed), -1, 3);
  graphics.WritePixel(IColourARGB{1, 2, 3, 4}, 5, 6);
  EXPECT_EQ(Pixel(5, 6), 0x01020304u);
  EXPECT_EQ(Pixel(64, 0), 0u);
  EXPECT_EQ(Pixel(-1, 3), 0u);
}

TEST(DrawingWithoutBackBuffer, DrawsNothing)
{
  velmarra plug(nullptr);
  IGraphicsHeadless graphics(plug, 64, 48, 30, nullptr);
  EXPECT_EQ(graphics.BackBufferPixels(), nullptr);
  EXPECT_TRUE(graphics.WritePixel(IColourARGB::FromPixel(kRed), 1, 1));
  EXPECT_TRUE(
      graphics.FillRectangle(IColourARGB::FromPixel(kRed), IRect{0, 0, 8, 8}, IBlendSpec{}));
  graphics.PaintVerticalSpan(IColourARGB::FromPixel(kRed), 1, 0, 10);
  EXPECT_EQ(graphics.ReadPixel(1, 1).Pack(), 0u);
}

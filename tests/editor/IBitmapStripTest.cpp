#include "editor/IBitmapStrip.h"
#include "editor/IColourARGB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct FrameCase
{
  int frames;
  int height;
  double value;
  int frame; // 1-based
  int topRow;
};

// The knob strip of 271 frames of 64 rows, the two-frame switch of 29-row
// frames, a one-frame background, and a strip whose height does not divide
// evenly (rows rounded to nearest).
const FrameCase kFrameCases[] = {
    {271, 17344, 0.0, 1, 0},
    {271, 17344, 1.0, 271, 17280},
    {271, 17344, 0.5, 136, 8640},
    // Frame k (from 0) shows within 0.5 / (N - 1) of k / (N - 1).
    {271, 17344, 0.5 / 270 - 1e-9, 1, 0},
    {271, 17344, 0.5 / 270 + 1e-9, 2, 64},
    {271, 17344, 1.0 - 0.5 / 270 + 1e-9, 271, 17280},
    // Out of range and not a number: the frame is still one of the strip's.
    {271, 17344, -0.3, 1, 0},
    {271, 17344, 1.7, 271, 17280},
    {271, 17344, 1e300, 271, 17280},
    {271, 17344, std::numeric_limits<double>::quiet_NaN(), 1, 0},
    {2, 58, 0.0, 1, 0},
    {2, 58, 1.0, 2, 29},
    {1, 215, 0.0, 1, 0},
    {1, 215, 0.8, 1, 0},
    {3, 100, 0.5, 2, 33},
    {3, 100, 1.0, 3, 67},
};
} // namespace

TEST(IBitmapStrip, FrameAndTopRowFollowTheValue)
{
  for (const FrameCase& c : kFrameCases)
  {
    const IBitmapStrip strip{nullptr, 64, c.height, c.frames};
    SCOPED_TRACE(testing::Message() << c.frames << " frames, value " << c.value);
    EXPECT_EQ(strip.FrameIndex(c.value), c.frame);
    EXPECT_EQ(strip.FrameTopRow(c.value), c.topRow);
  }
}

TEST(IBitmapStrip, FrameAreaIsOneFrameAtThePosition)
{
  EXPECT_EQ((IBitmapStrip{nullptr, 64, 17344, 271}.FrameArea(158, 50)), (IRect{158, 50, 222, 114}));
  EXPECT_EQ((IBitmapStrip{nullptr, 29, 58, 2}.FrameArea(173, 157)), (IRect{173, 157, 202, 186}));
  // A strip without frames is drawn whole rather than dividing by zero.
  EXPECT_EQ((IBitmapStrip{nullptr, 10, 30, 0}.FrameArea(0, 0)), (IRect{0, 0, 10, 30}));
  EXPECT_EQ((IBitmapStrip{nullptr, 10, 30, 0}.FrameTopRow(1.0)), 0);
}

TEST(IColourARGB, PacksIntoThePixelWordAndBack)
{
  const IColourARGB colour{0x80, 0x12, 0x34, 0xFE};
  EXPECT_EQ(colour.Pack(), 0x801234FEu);
  const IColourARGB back = IColourARGB::FromPixel(0x801234FEu);
  EXPECT_EQ(back.A, 0x80);
  EXPECT_EQ(back.R, 0x12);
  EXPECT_EQ(back.G, 0x34);
  EXPECT_EQ(back.B, 0xFE);
  // Colour channels keep only their low byte.
  EXPECT_EQ((IColourARGB{255, 0x1FF, 0, 0}.Pack()), 0xFFFF0000u);
}

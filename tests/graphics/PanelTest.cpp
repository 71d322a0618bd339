// The equalizer's panel rendered off-screen, compared with its artwork as
// libpng reads it, and written to the build tree for a person to look at.
#include "editor/IControl.h"
#include "editor/IGraphicsLice.h"
#include "tests/support/PngFile.h"
#include "plug/velmarra.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const std::string kArtwork = ORVEL_ARTWORK_DIR;

struct ControlRow
{
  int paramIndex;
  IRect area;
};

// Background first, then the ten controls in the order they are added.
const ControlRow kLayout[] = {
    {-1, {0, 0, 664, 215}},
    {ParamGain, {53, 92, 100, 139}},
    {ParamLowShelfLevel, {270, 139, 317, 186}},
    {ParamMid1Level, {376, 139, 423, 186}},
    {ParamMid2Level, {482, 139, 529, 186}},
    {ParamHighShelfLevel, {581, 80, 628, 127}},
    {ParamHpf, {158, 50, 222, 114}},
    {ParamLowShelfFreq, {261, 29, 325, 93}},
    {ParamMid1Freq, {367, 29, 431, 93}},
    {ParamMid2Freq, {471, 29, 535, 93}},
    {ParamOversample, {173, 157, 202, 186}},
};

bool Inside(const IRect& r, int x, int y)
{
  return x >= r.L && x < r.R && y >= r.T && y < r.B;
}

class Panel : public ::testing::Test
{
protected:
  void SetUp() override
  {
    graphics = dynamic_cast<IGraphicsLice*>(plug.Editor());
    ASSERT_NE(graphics, nullptr);
  }
  void PaintAll() { graphics->PaintArea(IRect{0, 0, 664, 215}); }
  uint32_t Pixel(int x, int y) { return graphics->ReadPixel(x, y).Pack(); }
  // Pixel (x, y) of frame (1-based) of a strip file whose frames are h rows.
  static uint32_t FramePixel(const PngImage& strip, int frame, int frameHeight, int x, int y)
  {
    return strip.At(x, (frame - 1) * frameHeight + y);
  }

  velmarra plug{nullptr};
  IGraphicsLice* graphics = nullptr;
};

} // namespace

TEST_F(Panel, HasTheLayoutsControlsInOrder)
{
  ASSERT_EQ(graphics->ControlCount(), 11);
  EXPECT_EQ(graphics->Width(), 664);
  EXPECT_EQ(graphics->Height(), 215);
  for (int i = 0; i < 11; ++i)
  {
    SCOPED_TRACE(i);
    const IControl* control = graphics->Control(i);
    EXPECT_EQ(control->ParamIndex(), kLayout[i].paramIndex);
    const IRect& a = control->Area();
    EXPECT_EQ(a.L, kLayout[i].area.L);
    EXPECT_EQ(a.T, kLayout[i].area.T);
    EXPECT_EQ(a.R, kLayout[i].area.R);
    EXPECT_EQ(a.B, kLayout[i].area.B);
  }
}

TEST_F(Panel, ControlsStartWithTheirParametersValues)
{
  const double expected[] = {-1, 20.0 / 30.0, 0.5, 0.5, 0.5, 0.5, 0.0, 0.0, 0.4, 0.5, 0.0};
  for (int i = 1; i < 11; ++i) EXPECT_DOUBLE_EQ(graphics->Control(i)->Value(), expected[i]) << i;
}

TEST_F(Panel, RendersTheArtwork)
{
  const PngImage back = ReadPngFile(kArtwork + "/OEQ-back.png");
  const PngImage button = ReadPngFile(kArtwork + "/OEQ-OS.png");
  const PngImage stepped = ReadPngFile(kArtwork + "/271-frame-stack-fixed-again.png");
  const PngImage level = ReadPngFile(kArtwork + "/smallknob.png");
  ASSERT_EQ(back.width, 664);
  ASSERT_EQ(button.height, 58);
  PaintAll();

  // Outside every control the panel is the background itself.
  for (int y = 0; y < 215; y += 3)
  {
    for (int x = 0; x < 664; x += 3)
    {
      bool covered = false;
      for (int i = 1; i < 11; ++i) covered = covered || Inside(kLayout[i].area, x, y);
      if (!covered)
      {
        ASSERT_EQ(Pixel(x, y), back.At(x, y)) << x << "," << y;
      }
    }
  }
  // The switch is opaque: its "Off" frame exactly.
  for (int y = 0; y < 29; ++y)
    for (int x = 0; x < 29; ++x)
      ASSERT_EQ(Pixel(173 + x, 157 + y), FramePixel(button, 1, 29, x, y));
  // Opaque knob pixels show the frame for each knob's value: the gain at 0 dB
  // (two thirds, frame 181), a level at 0 dB (frame 136), MF 1 Freq on its
  // third position (frame 109).
  struct Knob
  {
    const PngImage* strip;
    int frameSize, frame, left, top;
  };
  const Knob knobs[] = {
      {&level, 47, 181, 53, 92}, {&level, 47, 136, 270, 139}, {&stepped, 64, 109, 367, 29}};
  for (const Knob& k : knobs)
  {
    int opaque = 0;
    for (int y = 0; y < k.frameSize; ++y)
    {
      for (int x = 0; x < k.frameSize; ++x)
      {
        const uint32_t source = FramePixel(*k.strip, k.frame, k.frameSize, x, y);
        if (source >> 24 != 0xFF) continue;
        ++opaque;
        ASSERT_EQ(Pixel(k.left + x, k.top + y), source)
            << "frame " << k.frame << " at " << x << "," << y;
      }
    }
    EXPECT_GT(opaque, k.frameSize * k.frameSize / 4);
  }
  EXPECT_TRUE(WritePngFile("orvel-eq-panel.png", graphics->BackBufferPixels(), 664, 215));
}

TEST_F(Panel, HostChangesShowAfterTheNextRepaint)
{
  const PngImage button = ReadPngFile(kArtwork + "/OEQ-OS.png");
  // The stepped knobs ask for one more pass after their first drawing.
  PaintAll();
  PaintAll();
  IRect dirty;
  EXPECT_FALSE(graphics->CollectDirtyArea(dirty));

  AEffect* effect = plug.Effect();
  effect->setParameter(effect, ParamOversample, 1.0f);
  dirty = IRect{};
  ASSERT_TRUE(graphics->CollectDirtyArea(dirty));
  EXPECT_EQ(dirty.L, 173);
  EXPECT_EQ(dirty.B, 186);
  graphics->PaintArea(dirty);
  for (int y = 0; y < 29; ++y)
    for (int x = 0; x < 29; ++x)
      ASSERT_EQ(Pixel(173 + x, 157 + y), FramePixel(button, 2, 29, x, y));
}

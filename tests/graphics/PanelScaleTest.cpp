// The equalizer's panel drawn at 1, 1.5 and 2 times, off-screen: the
// pixels against the artwork at twice the size, input at scaled points, and
// the size menu with the host hearing of the new size.
#include "editor/IControl.h"
#include "editor/IGraphicsLice.h"
#include "tests/support/EditGestures.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/PixelBlend.h"
#include "tests/support/PngFile.h"
#include "tests/support/ReadoutPicture.h"
#include "tests/support/TwiceArtwork.h"
#include "tests/support/VelmarraEntry.h"
#include "vst/IPlugVST.h"
#include "vst/VstInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const std::string kArtwork = ORVEL_ARTWORK_DIR;
const IPointerState kLeft{1, 0, 0, 0, 0};
const IPointerState kRight{0, 1, 0, 0, 0};

class PanelScale : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(plug, nullptr);
    vst = static_cast<IPlugVST*>(plug->Effect().object);
    graphics = dynamic_cast<IGraphicsLice*>(vst->Editor());
    ASSERT_NE(graphics, nullptr);
  }

  // The redraw ticks that settle the stepped knobs, then the whole panel.
  void Paint()
  {
    for (int tick = 0; tick < 3; ++tick)
    {
      IRect dirty;
      if (graphics->CollectDirtyArea(dirty)) graphics->PaintArea(dirty);
    }
    graphics->PaintArea(graphics->PanelRect());
  }

  std::vector<uint32_t> BackBuffer() const
  {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < graphics->Height(); ++y)
      for (int x = 0; x < graphics->Width(); ++x)
        pixels.push_back(graphics->ReadPixel(x, y).Pack() | 0xFF000000u);
    return pixels;
  }

  std::unique_ptr<VstPlugin> plug = CreateVelmarra();
  IPlugVST* vst = nullptr;
  IGraphicsLice* graphics = nullptr;
};

} // namespace

TEST_F(PanelScale, AtTwiceTheSizeThePanelIsTheTwinArtwork)
{
  const std::vector<uint32_t> expected = TwiceArtworkAtRest(kArtwork);
  ASSERT_FALSE(expected.empty());
  ASSERT_TRUE(graphics->SetContentScale(2.0));
  EXPECT_EQ(graphics->Width(), 1328);
  EXPECT_EQ(graphics->Height(), 430);
  Paint();
  const std::vector<uint32_t> shown = BackBuffer();
  ASSERT_EQ(shown.size(), expected.size());
  // Exact where the background shows; within 1 where a knob's alpha blends.
  int mismatches = 0;
  for (size_t i = 0; i < shown.size(); ++i)
  {
    const bool blended = TwiceArtworkBlends(int(i % 1328), int(i / 1328));
    if (ChannelDistance(shown[i], expected[i]) > (blended ? 1 : 0) && ++mismatches <= 5)
      ADD_FAILURE() << "pixel " << i % 1328 << "," << i / 1328 << " is " << std::hex << shown[i]
                    << ", expected " << expected[i];
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(WritePngFile("orvel-eq-panel-2x.png", shown.data(), 1328, 430));
}

TEST_F(PanelScale, AtOneAndAHalfThePanelIsTheTwinArtworkResampled)
{
  ASSERT_TRUE(graphics->SetContentScale(1.5));
  EXPECT_EQ(graphics->Width(), 996);
  EXPECT_EQ(graphics->Height(), 322);
  Paint();
  const std::vector<uint32_t> shown = BackBuffer();
  const std::vector<uint32_t> twice = TwiceArtworkAtRest(kArtwork);
  ASSERT_FALSE(twice.empty());
  // Against the twice-size picture sampled at the centre of each pixel:
  // close everywhere on average, and nowhere far off for long.
  double total = 0.0;
  int far = 0;
  for (int y = 0; y < 322; ++y)
    for (int x = 0; x < 996; ++x)
    {
      const int sx = std::min(1327, int((x + 0.5) * 4.0 / 3.0));
      const int sy = std::min(429, int((y + 0.5) * 4.0 / 3.0));
      const int d = ChannelDistance(shown[size_t(y) * 996 + x], twice[size_t(sy) * 1328 + sx]);
      total += d;
      far += d > 64;
    }
  EXPECT_LT(total / (996 * 322), 4.0);
  EXPECT_LT(far, 996 * 322 / 100);
  EXPECT_TRUE(WritePngFile("orvel-eq-panel-1.5x.png", shown.data(), 996, 322));
}

TEST_F(PanelScale, BackAtOneThePanelIsAsItWas)
{
  Paint();
  const std::vector<uint32_t> before = BackBuffer();
  ASSERT_TRUE(graphics->SetContentScale(2.0));
  Paint();
  ASSERT_TRUE(graphics->SetContentScale(1.0));
  Paint();
  EXPECT_EQ(BackBuffer(), before);
  EXPECT_FALSE(graphics->SetContentScale(3.0));
  EXPECT_FALSE(graphics->SetContentScale(0.0));
  EXPECT_EQ(graphics->ContentScale(), 1.0);
}

TEST_F(PanelScale, PressesReachTheControlAtItsScaledPlaceAndDragsCountPanelPixels)
{
  for (const double scale : {1.0, 1.5, 2.0})
  {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(graphics->SetContentScale(scale));
    plug->SetParameter(kGain.param, float(kGainDefault));
    const int x = int(kGain.CentreX() * scale);
    const int y = int(kGain.CentreY() * scale);
    graphics->RoutePress(x, y, kLeft);
    ASSERT_GE(graphics->CaptureIndex(), 0);
    EXPECT_EQ(graphics->Control(graphics->CaptureIndex())->ParamIndex(), kGain.param);
    // 20 panel pixels up, whatever the window pixels.
    graphics->RouteDrag(x, y - int(20 * scale), kLeft);
    graphics->RouteRelease(x, y - int(20 * scale), IPointerState{});
    EXPECT_NEAR(plug->GetParameter(kGain.param), AfterDrag(kGainDefault, -20, kGain, false),
                kAutomationTolerance);
    // Just beside the knob's scaled area, on the background.
    graphics->RoutePress(int(kGain.right * scale) + 1, y, kLeft);
    EXPECT_EQ(graphics->CaptureIndex(), 0);
    graphics->RouteRelease(int(kGain.right * scale) + 1, y, IPointerState{});
  }
}

TEST_F(PanelScale, WindowPixelsMapToThePanelPixelDrawnThere)
{
  for (const double scale : {1.0, 1.5, 2.0})
  {
    ASSERT_TRUE(graphics->SetContentScale(scale));
    for (int x = 0; x < graphics->Width(); ++x)
    {
      const int p = graphics->ToPanel(x);
      ASSERT_LE(graphics->ToWindow(p), x) << scale << " " << x;
      ASSERT_LT(x, graphics->ToWindow(p + 1)) << scale << " " << x;
    }
    const IRect r{3, 5, 7, 9};
    const IRect covered = graphics->ToPanel(graphics->ToWindow(r));
    EXPECT_EQ(covered, r) << scale;
  }
}

TEST_F(PanelScale, TheSizeMenuResizesThePanelAndTellsTheHost)
{
  plug->Host().ClearLog();
  // A right click on the background opens it at the pointer.
  graphics->RoutePress(5, 100, kRight);
  graphics->RouteRelease(5, 100, IPointerState{});
  ASSERT_TRUE(graphics->SizeMenu().IsShown());
  EXPECT_EQ(graphics->SizeMenu().Place().L, 5);
  EXPECT_EQ(graphics->SizeMenu().Place().T, 100);
  const IRect line = graphics->SizeMenu().LineArea(2); // 200%
  graphics->RoutePress(line.L + 2, line.T + 2, kLeft);
  graphics->RouteRelease(line.L + 2, line.T + 2, IPointerState{});
  EXPECT_FALSE(graphics->SizeMenu().IsShown());
  EXPECT_EQ(graphics->ContentScale(), 2.0);
  const std::vector<HostCall> sizes = plug->Host().Calls(audioMasterSizeWindow);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].index, 1328);
  EXPECT_EQ(sizes[0].value, 430);
  // Neither press nor release reached a control.
  EXPECT_EQ(plug->Host().Count(audioMasterBeginEdit), 0);
  EXPECT_EQ(plug->Host().Count(audioMasterEndEdit), 0);
  EXPECT_EQ(plug->Host().Count(audioMasterAutomate), 0);

  // A click beside the open menu only closes it; a right press on a
  // control opens no menu.
  graphics->RoutePress(10, 200, kRight);
  ASSERT_TRUE(graphics->SizeMenu().IsShown());
  graphics->RoutePress(1300, 20, kLeft);
  EXPECT_FALSE(graphics->SizeMenu().IsShown());
  EXPECT_EQ(graphics->ContentScale(), 2.0);
  graphics->RoutePress(2 * kGain.CentreX(), 2 * kGain.CentreY(), kRight);
  EXPECT_FALSE(graphics->SizeMenu().IsShown());
  graphics->RouteRelease(2 * kGain.CentreX(), 2 * kGain.CentreY(), IPointerState{});
  EXPECT_EQ(plug->Host().Count(audioMasterSizeWindow), 1);
}

TEST(ScaleForDpi, NearestOfTheThreeScales)
{
  const std::pair<double, double> cases[] = {{96, 1.0},  {0, 1.0},   {72, 1.0},  {119, 1.0},
                                             {120, 1.5}, {144, 1.5}, {167, 1.5}, {168, 2.0},
                                             {192, 2.0}, {400, 2.0}, {-5, 1.0},  {NAN, 1.0}};
  for (const auto& c : cases) EXPECT_EQ(IGraphicsCore::ScaleForDpi(c.first), c.second) << c.first;
}

TEST_F(PanelScale, AtTwiceTheSizeTheReadoutIsDrawnFromTheTwinGlyphs)
{
  ASSERT_TRUE(graphics->SetContentScale(2.0));
  Paint();
  const std::vector<uint32_t> rest = BackBuffer();
  graphics->RouteHover(2 * kMid2Freq.CentreX(), 2 * kMid2Freq.CentreY());
  for (int tick = 0; tick < graphics->HoverDelayTicks(); ++tick)
  {
    graphics->CountRedrawTick();
    IRect dirty;
    if (graphics->CollectDirtyArea(dirty)) graphics->PaintArea(dirty);
  }
  const std::string text = plug->ParameterDisplay(kMid2Freq.param);
  ASSERT_EQ(text, "2500 Hz");
  std::vector<uint32_t> expected = rest;
  ASSERT_TRUE(DrawReadout(expected, text, kMid2Freq, kArtwork, 2));
  std::string first;
  EXPECT_EQ(ReadoutMismatches(BackBuffer(), expected, ReadoutPlace(text, kMid2Freq), first, 2), 0)
      << first;
  // Gone again with the pointer, back to the panel as it was.
  graphics->RouteLeave();
  graphics->CountRedrawTick();
  IRect dirty;
  if (graphics->CollectDirtyArea(dirty)) graphics->PaintArea(dirty);
  EXPECT_EQ(BackBuffer(), rest);
}

TEST_F(PanelScale, AtOneAndAHalfThePanelIsAsItWasOnceTheReadoutHasGone)
{
  // The plate's place is repainted from frames resampled whole, so the
  // pixels at its edges come out as in the first full repaint.
  ASSERT_TRUE(graphics->SetContentScale(1.5));
  Paint();
  const std::vector<uint32_t> rest = BackBuffer();
  for (const ControlArea& knob : {kGain, kHpf, kHighShelfLevel, kMid1Level})
  {
    graphics->RoutePress(int(knob.CentreX() * 1.5), int(knob.CentreY() * 1.5), kLeft);
    graphics->CountRedrawTick();
    IRect dirty;
    if (graphics->CollectDirtyArea(dirty)) graphics->PaintArea(dirty);
    ASSERT_NE(BackBuffer(), rest) << knob.param;
    graphics->RouteRelease(int(knob.CentreX() * 1.5), int(knob.CentreY() * 1.5), IPointerState{});
    for (int tick = 0; tick < 2; ++tick)
    {
      graphics->CountRedrawTick();
      IRect settled;
      if (graphics->CollectDirtyArea(settled)) graphics->PaintArea(settled);
    }
    EXPECT_EQ(BackBuffer(), rest) << knob.param;
  }
}

// The value readout on the equalizer's panel, off-screen: when the core shows
// it and hides it, counted in redraw ticks, and what a tick repaints.
#include "editor/IGraphicsLice.h"
#include "editor/ValueReadout.h"
#include "plug/velmarra.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/ReadoutPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const IPointerState kLeft{1, 0, 0, 0, 0};
const IPointerState kRight{0, 1, 0, 0, 0};
const IPointerState kNoButton{};

class Readout : public ::testing::Test
{
protected:
  void SetUp() override
  {
    graphics = dynamic_cast<IGraphicsLice*>(plug.Editor());
    ASSERT_NE(graphics, nullptr);
    Ticks(3);
    graphics->PaintArea(IRect{0, 0, kPanelWidth, kPanelHeight});
    rest = BackBuffer();
  }

  // Redraw ticks as a window layer runs them.
  void Ticks(int count)
  {
    for (int i = 0; i < count; ++i)
    {
      graphics->CountRedrawTick();
      IRect dirty;
      if (graphics->CollectDirtyArea(dirty)) graphics->PaintArea(dirty);
    }
  }

  std::vector<uint32_t> BackBuffer() const
  {
    const uint32_t* pixels = graphics->BackBufferPixels();
    return std::vector<uint32_t>(pixels, pixels + kPanelWidth * kPanelHeight);
  }

  std::string HostText(int param)
  {
    char display[32] = "";
    char label[32] = "";
    AEffect* effect = plug.Effect();
    effect->dispatcher(effect, effGetParamDisplay, param, 0, display, 0.0f);
    effect->dispatcher(effect, effGetParamLabel, param, 0, label, 0.0f);
    return label[0] ? std::string(display) + " " + label : display;
  }

  // The back buffer is the panel at rest with the readout of the control's
  // value drawn beside it by the test.
  void ExpectReadoutOn(const std::vector<uint32_t>& panel, const ControlArea& control)
  {
    const std::string text = HostText(control.param);
    std::vector<uint32_t> expected = panel;
    ASSERT_TRUE(DrawReadout(expected, text, control, ORVEL_ARTWORK_DIR));
    std::string first;
    EXPECT_EQ(ReadoutMismatches(BackBuffer(), expected, ReadoutPlace(text, control), first), 0)
        << "\"" << text << "\": " << first;
  }

  velmarra plug{nullptr};
  IGraphicsLice* graphics = nullptr;
  std::vector<uint32_t> rest;
};

} // namespace

TEST_F(Readout, HoverShowsAfterHalfASecondOfTicksAndLeavingRestoresThePanel)
{
  ASSERT_EQ(graphics->FrameRate(), 30);
  ASSERT_EQ(graphics->HoverDelayTicks(), 15);
  graphics->RouteHover(kMid2Freq.CentreX(), kMid2Freq.CentreY());
  Ticks(14);
  EXPECT_EQ(BackBuffer(), rest);
  Ticks(1);
  ExpectReadoutOn(rest, kMid2Freq);
  EXPECT_EQ(HostText(kMid2Freq.param), "2500 Hz");
  // Moving within the knob keeps it; leaving the window takes it away.
  graphics->RouteHover(kMid2Freq.left + 1, kMid2Freq.top + 1);
  Ticks(1);
  ExpectReadoutOn(rest, kMid2Freq);
  graphics->RouteLeave();
  Ticks(1);
  EXPECT_EQ(BackBuffer(), rest);
}

TEST_F(Readout, MovingToAnotherControlStartsTheDelayAgain)
{
  graphics->RouteHover(kGain.CentreX(), kGain.CentreY());
  Ticks(10);
  graphics->RouteHover(kOversample.CentreX(), kOversample.CentreY());
  Ticks(14);
  EXPECT_EQ(BackBuffer(), rest);
  Ticks(1);
  ExpectReadoutOn(rest, kOversample);
  // The background is bound to no parameter: nothing to show there.
  graphics->RouteHover(5, 100);
  Ticks(20);
  EXPECT_EQ(BackBuffer(), rest);
}

TEST_F(Readout, ALeftPressShowsTheValueUntilTheReleaseAndFollowsIt)
{
  const int x = kHighShelfLevel.CentreX();
  const int y = kHighShelfLevel.CentreY();
  graphics->RoutePress(x, y, kLeft);
  Ticks(1);
  ExpectReadoutOn(rest, kHighShelfLevel);
  const std::string before = HostText(kHighShelfLevel.param);
  graphics->RouteDrag(x, y + 47, kLeft);
  Ticks(1);
  // A quarter of the sweep down: -10 dB.
  const std::string text = HostText(kHighShelfLevel.param);
  EXPECT_NE(text, before);
  EXPECT_EQ(text.substr(0, 3), "-10");
  graphics->PaintArea(IRect{0, 0, kPanelWidth, kPanelHeight});
  const std::vector<uint32_t> turned = BackBuffer();
  graphics->RouteRelease(x, y + 47, kLeft);
  Ticks(1);
  const std::vector<uint32_t> released = BackBuffer();
  // The released panel is the turned one without the plate: draw the plate
  // on it and the two must agree.
  std::vector<uint32_t> expected = released;
  ASSERT_TRUE(DrawReadout(expected, text, kHighShelfLevel, ORVEL_ARTWORK_DIR));
  std::string first;
  EXPECT_EQ(ReadoutMismatches(turned, expected, ReadoutPlace(text, kHighShelfLevel), first), 0)
      << first;
  // Only the knob changed from the rest.
  for (int i = 0; i < kPanelWidth * kPanelHeight; ++i)
  {
    if (released[i] != rest[i])
    {
      ASSERT_TRUE(kHighShelfLevel.Contains(i % kPanelWidth, i / kPanelWidth)) << i;
    }
  }
}

TEST_F(Readout, AWheelTurnShowsAtOnceUntilThePointerLeavesTheKnob)
{
  graphics->RouteWheel(kLowShelfLevel.CentreX(), kLowShelfLevel.CentreY(), kNoButton, -1);
  Ticks(1);
  const std::vector<uint32_t> turned = BackBuffer();
  const std::string text = HostText(kLowShelfLevel.param);
  EXPECT_EQ(text, "-0.4 dB");
  graphics->RouteHover(kLowShelfLevel.CentreX(), kLowShelfLevel.CentreY());
  Ticks(1);
  EXPECT_EQ(BackBuffer(), turned);
  graphics->RouteHover(kLowShelfLevel.right + 5, kLowShelfLevel.CentreY());
  Ticks(1);
  std::vector<uint32_t> expected = BackBuffer();
  ASSERT_TRUE(DrawReadout(expected, text, kLowShelfLevel, ORVEL_ARTWORK_DIR));
  std::string first;
  EXPECT_EQ(ReadoutMismatches(turned, expected, ReadoutPlace(text, kLowShelfLevel), first), 0)
      << first;
}

TEST_F(Readout, ARightPressOrAnEditorWithoutGlyphsShowsNothing)
{
  graphics->RoutePress(kGain.CentreX(), kGain.CentreY(), kRight);
  Ticks(20);
  EXPECT_EQ(BackBuffer(), rest);
  graphics->RouteRelease(kGain.CentreX(), kGain.CentreY(), kNoButton);

  ValueReadout bare;
  bare.Show(plug.Parameter(kGain.param), IRect{53, 92, 100, 139}, IRect{0, 0, 664, 215});
  EXPECT_FALSE(bare.IsShown());
  EXPECT_TRUE(bare.Covered().IsEmpty());
}

TEST(ReadoutPlace, BelowTheControlAboveWhereThePanelEndsAndInsideIt)
{
  const IRect bounds{0, 0, 664, 215};
  struct Case
  {
    IRect control;
    const char* text;
    IRect place;
  };
  // Six pixels a glyph plus 8, 15 high, 2 pixels from the control.
  const Case cases[] = {
      {{53, 92, 100, 139}, "0.0 dB", {54, 141, 98, 156}},
      {{270, 190, 317, 210}, "-1.0 dB", {268, 173, 318, 188}},
      {{0, 20, 20, 40}, "8000 Hz", {0, 42, 50, 57}},
      {{650, 20, 664, 40}, "Off", {638, 42, 664, 57}},
  };
  for (const Case& c : cases)
  {
    const IRect place = ValueReadout::PlaceFor(c.text, c.control, bounds, 6, 11);
    EXPECT_EQ(place, c.place) << c.text << ": " << place.L << "," << place.T << "," << place.R
                              << "," << place.B;
  }
}

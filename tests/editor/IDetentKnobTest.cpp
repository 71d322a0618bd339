#include "tests/editor/EditorTestPlug.h"
#include "plug/IDetentKnob.h"
#include "tests/editor/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The stepped knobs' strip: 271 frames of 64 rows.
const IBitmapStrip kStrip{nullptr, 64, 17344, 271};
constexpr int kRowsPerFrame = 64;

class IDetentKnobTest : public testing::Test
{
protected:
  // A knob on the six-valued parameter, drawn once at the value the plug-in
  // gave it, as the first paint after attaching the editor leaves it.
  void ShownAt(double value, int detents = 6)
  {
    knob.reset(new IDetentKnob(&plug, 158, 50, EditorTestPlug::ParamChoice, detents, kStrip));
    knob->AcceptParamValue(value);
    Render();
    plug.reports.clear();
  }
  // Draws the knob and returns the 1-based frame it showed.
  int Render()
  {
    graphics.blits.clear();
    knob->Render(graphics);
    EXPECT_EQ(graphics.blits.size(), 1u);
    if (graphics.blits.empty()) return 0;
    const RecordingGraphics::Blit& blit = graphics.blits[0];
    EXPECT_EQ(blit.dest, (IRect{158, 50, 222, 114}));
    EXPECT_EQ(blit.srcX, 0);
    EXPECT_EQ(blit.srcY % kRowsPerFrame, 0);
    return blit.srcY / kRowsPerFrame + 1;
  }
  void Drag(int dY, bool shift = false)
  {
    IPointerState state;
    state.leftButton = true;
    state.shiftKey = shift;
    knob->HandleDrag(190, 80, 0, dY, state);
  }
  void Release() { knob->HandleRelease(190, 80, IPointerState()); }

  EditorTestPlug plug;
  RecordingGraphics graphics{plug};
  std::unique_ptr<IDetentKnob> knob;
};
} // namespace

TEST_F(IDetentKnobTest, ConstructionTakesOneFrameAndAsksForASecondDrawing)
{
  IDetentKnob fresh(&plug, 261, 29, EditorTestPlug::ParamChoice, 4, kStrip);
  EXPECT_EQ(fresh.Area(), (IRect{261, 29, 325, 93}));
  EXPECT_EQ(fresh.Detents(), 4);
  EXPECT_EQ(fresh.Direction(), KnobVertical);
  EXPECT_EQ(fresh.Gearing(), 4.0);
  EXPECT_EQ(fresh.DetentValue(), 0.0);
  EXPECT_EQ(fresh.DragValue(), 0.0);
  fresh.MarkClean();
  EXPECT_TRUE(fresh.NeedsRedraw());
}

TEST_F(IDetentKnobTest, PositionsShowTheirFrames)
{
  const struct
  {
    int detents;
    std::vector<int> frames;
  } cases[] = {
      {4, {1, 91, 181, 271}},
      {6, {1, 55, 109, 163, 217, 271}},
      {7, {1, 46, 91, 136, 181, 226, 271}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.detents << " detents");
    // Given by the plug-in.
    for (int k = 0; k < c.detents; ++k)
    {
      ShownAt(static_cast<double>(k) / (c.detents - 1), c.detents);
      EXPECT_EQ(Render(), c.frames[k]) << "position " << k;
    }
    // Reached by the knob's own settling, one step at a time: a wheel turn
    // of a little over half a step, then a drawing.
    ShownAt(0.0, c.detents);
    const int notches = static_cast<int>(std::ceil(60.0 / (c.detents - 1)));
    for (int k = 1; k < c.detents; ++k)
    {
      knob->HandleWheel(190, 80, IPointerState(), notches);
      EXPECT_EQ(Render(), c.frames[k]) << "position " << k;
      EXPECT_NEAR(knob->Value(), static_cast<double>(k) / (c.detents - 1), 1e-12);
    }
  }
}

TEST_F(IDetentKnobTest, FirstDrawingAdoptsTheValueWithoutTellingThePlugin)
{
  knob.reset(new IDetentKnob(&plug, 158, 50, EditorTestPlug::ParamChoice, 6, kStrip));
  knob->AcceptParamValue(0.6);
  EXPECT_EQ(Render(), 163);
  EXPECT_EQ(knob->DetentValue(), 0.6);
  EXPECT_EQ(knob->DragValue(), 0.6);
  EXPECT_TRUE(plug.reports.empty());
  knob->MarkClean();
  EXPECT_TRUE(knob->NeedsRedraw());
}

TEST_F(IDetentKnobTest, OutsideChangeOfOneIndexIsAdoptedAndSentOnce)
{
  ShownAt(0.0);
  knob->AcceptParamValue(0.2);
  EXPECT_EQ(Render(), 55);
  EXPECT_EQ(knob->DetentValue(), 0.2);
  ASSERT_EQ(plug.reports.size(), 1u);
  EXPECT_EQ(plug.reports[0].index, EditorTestPlug::ParamChoice);
  EXPECT_EQ(plug.reports[0].value, 0.2);
  EXPECT_EQ(Render(), 55);
  EXPECT_EQ(plug.reports.size(), 1u);
}

TEST_F(IDetentKnobTest, SmallOutsideChangeIsNotAdopted)
{
  ShownAt(0.0);
  knob->AcceptParamValue(0.1);
  EXPECT_EQ(Render(), 1);
  EXPECT_EQ(knob->DetentValue(), 0.0);
  EXPECT_EQ(knob->DragValue(), 0.0);
  EXPECT_TRUE(plug.reports.empty());
}

TEST_F(IDetentKnobTest, DragMovesThePositionOnceHalfAStepAway)
{
  const struct
  {
    int dY;
    bool shift;
    int frame;
    double position;
  } cases[] = {
      {-23, false, 25, 0.0},  // 23 / 256 ≈ 0.09: the pointer moves, the position stays
      {-256, true, 55, 0.2},  // exactly 0.1, half a step
      {-26, false, 55, 0.2},  // ≈ 0.102
      {-128, false, 55, 0.2}, // 0.5 at once still moves one position per drawing
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "dY " << c.dY << ", shift " << c.shift);
    ShownAt(0.0);
    Drag(c.dY, c.shift);
    const double dragged = c.dY / -64.0 / (c.shift ? 40.0 : 4.0);
    EXPECT_NEAR(knob->DragValue(), dragged, 1e-12);
    ASSERT_EQ(plug.reports.size(), 1u);
    EXPECT_NEAR(plug.reports[0].value, dragged, 1e-12); // the unsettled value

    EXPECT_EQ(Render(), c.frame);
    EXPECT_NEAR(knob->DetentValue(), c.position, 1e-12);
    if (c.position > 0.0)
    {
      // Settling moves value and pointer onto the position and sends nothing.
      EXPECT_EQ(knob->Value(), c.position);
      EXPECT_EQ(knob->DragValue(), c.position);
    }
    EXPECT_EQ(plug.reports.size(), 1u);
  }
}

TEST_F(IDetentKnobTest, DragDownSettlesOnThePositionBelow)
{
  ShownAt(0.6);
  Drag(26);
  EXPECT_EQ(Render(), 109);
  EXPECT_NEAR(knob->Value(), 0.4, 1e-12);
}

TEST_F(IDetentKnobTest, ReleaseSendsTheSelectedPositionExactly)
{
  ShownAt(0.0);
  Drag(-38); // ≈ 0.148
  Render();  // selects 0.2
  Drag(-6);  // ≈ 0.223, between positions
  Release();
  EXPECT_EQ(knob->Value(), knob->DetentValue());
  EXPECT_EQ(knob->DragValue(), knob->DetentValue());
  EXPECT_NEAR(knob->Value(), 0.2, 1e-12);
  EXPECT_EQ(plug.reports.back().value, knob->DetentValue());

  ShownAt(0.0);
  Drag(-20); // not yet half a step, and no drawing in between
  Release();
  EXPECT_EQ(knob->Value(), 0.0);
  EXPECT_EQ(plug.reports.back().value, 0.0);
  EXPECT_EQ(Render(), 1);
}

TEST_F(IDetentKnobTest, ModifiersMakeDragAndWheelFiner)
{
  ShownAt(0.0);
  Drag(-64, true);
  EXPECT_NEAR(knob->DragValue(), 0.025, 1e-12);
  IPointerState control;
  control.controlKey = true;
  knob->HandleWheel(190, 80, control, 3);
  EXPECT_NEAR(knob->Value(), 0.028, 1e-12);
  EXPECT_NEAR(knob->DragValue(), 0.028, 1e-12);
  knob->HandleWheel(190, 80, IPointerState(), 3);
  EXPECT_NEAR(knob->DragValue(), 0.058, 1e-12);
  EXPECT_EQ(Render(), 17); // (int)(270 × 0.058 + 0.5) + 1
}

TEST_F(IDetentKnobTest, PointerFollowsOnlyTheLimitedValue)
{
  ShownAt(0.0);
  Drag(64); // below 0: the value stays at 0
  EXPECT_EQ(knob->Value(), 0.0);
  EXPECT_EQ(knob->DragValue(), 0.0);
  EXPECT_EQ(Render(), 1);
  knob->HandleWheel(190, 80, IPointerState(), 3);
  EXPECT_NEAR(knob->DragValue(), 0.03, 1e-12);
}

TEST_F(IDetentKnobTest, DoubleClickDefaultIsAdoptedAtTheNextDrawing)
{
  ShownAt(0.8); // the plug-in's value becomes the default
  Drag(52);     // ≈ 0.8 - 0.203
  EXPECT_EQ(Render(), 163);
  Release();
  EXPECT_NEAR(plug.reports.back().value, 0.6, 1e-12);

  knob->HandleDoubleClick(190, 80, IPointerState());
  EXPECT_EQ(plug.reports.back().value, 0.8);
  const size_t sent = plug.reports.size();
  EXPECT_EQ(Render(), 217);
  EXPECT_EQ(knob->DetentValue(), 0.8);
  ASSERT_EQ(plug.reports.size(), sent + 1);
  EXPECT_EQ(plug.reports.back().value, 0.8);
}

#include "tests/editor/EditorTestPlug.h"
#include "editor/IKnobMultiControl.h"
#include "tests/editor/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
// 271 frames of 64 × 64.
const IBitmapStrip kKnobStrip{nullptr, 64, 17344, 271};

IPointerState Modifiers(bool shift, bool controlKey)
{
  IPointerState state;
  state.leftButton = true;
  state.shiftKey = shift;
  state.controlKey = controlKey;
  return state;
}
} // namespace

TEST(IKnobMultiControl, TakesOneFrameAsItsAreaAndDragsVertically)
{
  EditorTestPlug plug;
  IKnobMultiControl knob(&plug, 53, 92, EditorTestPlug::ParamLevel,
                         IBitmapStrip{nullptr, 47, 12737, 271});
  EXPECT_EQ(knob.Area(), (IRect{53, 92, 100, 139}));
  EXPECT_EQ(knob.Direction(), KnobVertical);
  EXPECT_EQ(knob.Gearing(), 4.0);
}

TEST(IKnobMultiControl, DragMovesTheValueByTravelOverSizeAndGearing)
{
  const struct
  {
    KnobDirection direction;
    double start;
    int dX, dY;
    bool shift, controlKey;
    double expected;
  } cases[] = {
      {KnobVertical, 0.3, 0, -64, false, false, 0.55}, // up raises
      {KnobVertical, 0.3, 0, -64, true, false, 0.325}, // ten times finer
      {KnobVertical, 0.3, 0, -64, false, true, 0.325},
      {KnobVertical, 0.3, 0, 64, false, false, 0.05},
      {KnobVertical, 0.3, 500, 0, false, false, 0.3},  // sideways does nothing
      {KnobVertical, 0.0, 0, -256, false, false, 1.0}, // a full sweep is height × 4
      {KnobVertical, 0.3, 0, -5000, false, false, 1.0},
      {KnobVertical, 0.3, 0, 5000, false, false, 0.0},
      {KnobHorizontal, 0.3, 64, 0, false, false, 0.55}, // right raises
      {KnobHorizontal, 0.3, 0, -64, false, false, 0.3},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message()
                 << "direction " << c.direction << ", start " << c.start << ", dX " << c.dX
                 << ", dY " << c.dY << ", shift " << c.shift << ", control " << c.controlKey);
    EditorTestPlug plug;
    IKnobMultiControl knob(&plug, 0, 0, EditorTestPlug::ParamLevel, kKnobStrip, c.direction);
    knob.SetValue(c.start);
    knob.HandleDrag(0, 0, c.dX, c.dY, Modifiers(c.shift, c.controlKey));
    EXPECT_NEAR(knob.Value(), c.expected, 1e-12);
    ASSERT_EQ(plug.reports.size(), 1u);
    EXPECT_EQ(plug.reports[0].index, EditorTestPlug::ParamLevel);
    // The plug-in receives the limited value itself: exactly 0 or 1 at the ends.
    EXPECT_EQ(plug.reports[0].value, knob.Value());
  }
}

TEST(IKnobMultiControl, SmallStepsAddUpToAFullSweep)
{
  EditorTestPlug plug;
  IKnobMultiControl knob(&plug, 0, 0, EditorTestPlug::ParamLevel, kKnobStrip);
  for (int step = 0; step < 128; ++step) knob.HandleDrag(0, 0, 0, -1, Modifiers(false, false));
  EXPECT_EQ(knob.Value(), 0.5);
  for (int step = 0; step < 1280; ++step) knob.HandleDrag(0, 0, 0, -1, Modifiers(true, false));
  EXPECT_NEAR(knob.Value(), 1.0, 1e-9);
}

TEST(IKnobMultiControl, RenderShowsTheFrameOfItsValue)
{
  EditorTestPlug plug;
  RecordingGraphics graphics(plug);
  IKnobMultiControl knob(&plug, 270, 139, EditorTestPlug::ParamLevel, kKnobStrip);
  for (double value : {0.0, 0.5, 1.0})
  {
    knob.SetValue(value);
    knob.Render(graphics);
  }
  ASSERT_EQ(graphics.blits.size(), 3u);
  EXPECT_EQ(graphics.blits[0].srcY, 0);
  EXPECT_EQ(graphics.blits[1].srcY, 8640);
  EXPECT_EQ(graphics.blits[2].srcY, 17280);
  for (const auto& blit : graphics.blits)
  {
    EXPECT_EQ(blit.dest, (IRect{270, 139, 334, 203}));
    EXPECT_EQ(blit.srcX, 0);
    EXPECT_EQ(blit.blend.kind, BlendAlphaOver);
    EXPECT_EQ(blit.blend.weight, 1.0f);
  }
}

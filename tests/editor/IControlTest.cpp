#include "tests/editor/EditorTestPlug.h"
#include "editor/IBitmapControl.h"
#include "tests/editor/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
const IBitmapStrip kKnobStrip{nullptr, 64, 17344, 271};

class IControlTest : public testing::Test
{
protected:
  EditorTestPlug plug;
  IBitmapControl control{&plug, 10, 20, EditorTestPlug::ParamLevel, kKnobStrip};

  // Runs the redraw pass's last step and tells whether the control is still
  // to be drawn.
  bool DirtyAfterPass()
  {
    control.MarkClean();
    return control.NeedsRedraw();
  }
};
} // namespace

TEST_F(IControlTest, StartsDirtyWithoutDefault)
{
  EXPECT_TRUE(control.NeedsRedraw());
  EXPECT_EQ(control.Value(), 0.0);
  EXPECT_EQ(control.DefaultValue(), -1.0);
  EXPECT_EQ(control.Area(), (IRect{10, 20, 74, 84}));
  EXPECT_EQ(control.HitArea(), control.Area());
  EXPECT_EQ(control.Blend().kind, BlendAlphaOver);
  EXPECT_EQ(control.Blend().weight, 1.0f);
  EXPECT_FALSE(DirtyAfterPass());
}

TEST_F(IControlTest, MarkDirtyClampsAndPushesOnlyWhenAsked)
{
  const struct
  {
    double in;
    double out;
  } cases[] = {{-0.5, 0.0},
               {1.5, 1.0},
               {std::numeric_limits<double>::quiet_NaN(), 0.0},
               {0.25, 0.25},
               {-std::numeric_limits<double>::infinity(), 0.0}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.in);
    control.SetValue(c.in);
    control.MarkDirty(false);
    EXPECT_EQ(control.Value(), c.out);
    EXPECT_TRUE(plug.reports.empty());

    control.SetValue(c.in);
    control.MarkDirty(true);
    ASSERT_EQ(plug.reports.size(), 1u);
    EXPECT_EQ(plug.reports[0].index, EditorTestPlug::ParamLevel);
    EXPECT_EQ(plug.reports[0].value, c.out);
    plug.reports.clear();
  }
}

TEST(IControl, ControlWithoutParameterOrPluginSendsNothing)
{
  EditorTestPlug plug;
  IBitmapControl unbound(&plug, 0, 0, -1, kKnobStrip);
  IBitmapControl orphan(nullptr, 0, 0, EditorTestPlug::ParamLevel, kKnobStrip);
  unbound.SetValue(0.4);
  unbound.MarkDirty(true);
  orphan.SetValue(0.4);
  orphan.MarkDirty(true);
  EXPECT_TRUE(plug.reports.empty());
  EXPECT_TRUE(unbound.NeedsRedraw());
}

TEST_F(IControlTest, AcceptParamValueFirstSetsDefaultAndDrawsTwice)
{
  control.MarkClean();
  control.AcceptParamValue(0.7);
  EXPECT_EQ(control.Value(), 0.7);
  EXPECT_EQ(control.DefaultValue(), 0.7);
  EXPECT_TRUE(control.NeedsRedraw());
  EXPECT_TRUE(DirtyAfterPass()); // the requested second drawing
  EXPECT_FALSE(DirtyAfterPass());
  EXPECT_TRUE(plug.reports.empty());
}

TEST_F(IControlTest, AcceptParamValueFirstCallCountsEvenForTheCurrentValue)
{
  control.MarkClean();
  control.AcceptParamValue(0.0);
  EXPECT_EQ(control.DefaultValue(), 0.0);
  EXPECT_TRUE(control.NeedsRedraw());
}

TEST_F(IControlTest, AcceptParamValueOfTheCurrentValueChangesNothing)
{
  control.AcceptParamValue(0.7);
  control.MarkClean();
  control.MarkClean();
  control.AcceptParamValue(0.7);
  EXPECT_FALSE(control.NeedsRedraw());
  EXPECT_FALSE(DirtyAfterPass());

  control.AcceptParamValue(0.2);
  EXPECT_EQ(control.Value(), 0.2);
  EXPECT_EQ(control.DefaultValue(), 0.7);
  EXPECT_TRUE(control.NeedsRedraw());
  EXPECT_TRUE(DirtyAfterPass());
}

TEST_F(IControlTest, AcceptParamValueLimitsTheValue)
{
  control.AcceptParamValue(0.5);
  control.AcceptParamValue(1.5);
  EXPECT_EQ(control.Value(), 1.0);
  control.AcceptParamValue(-2.0);
  EXPECT_EQ(control.Value(), 0.0);
}

TEST_F(IControlTest, DoubleClickRestoresTheFirstValueFromThePlugin)
{
  const IPointerState none;
  control.HandleDoubleClick(0, 0, none);
  EXPECT_EQ(control.Value(), 0.0);
  EXPECT_TRUE(plug.reports.empty()); // no default yet

  control.AcceptParamValue(0.7);
  control.AcceptParamValue(0.1);
  control.HandleWheel(0, 0, none, 5);
  control.HandleDoubleClick(0, 0, none);
  EXPECT_EQ(control.Value(), 0.7);
  ASSERT_FALSE(plug.reports.empty());
  EXPECT_EQ(plug.reports.back().value, 0.7);
}

TEST_F(IControlTest, WheelStepsByNotches)
{
  const struct
  {
    int notches;
    bool shift;
    bool controlKey;
    double change;
  } cases[] = {{3, false, false, 0.03},   {3, true, false, 0.003}, {3, false, true, 0.003},
               {-2, false, false, -0.02}, {0, false, false, 0.0},  {80, false, false, 0.5}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message()
                 << c.notches << " notches, shift " << c.shift << ", control " << c.controlKey);
    IPointerState state;
    state.shiftKey = c.shift;
    state.controlKey = c.controlKey;
    control.SetValue(0.5);
    plug.reports.clear();
    control.HandleWheel(0, 0, state, c.notches);
    EXPECT_NEAR(control.Value(), std::fmin(0.5 + c.change, 1.0), 1e-12);
    // Even a turn of no notch sends the value.
    ASSERT_EQ(plug.reports.size(), 1u);
    EXPECT_EQ(plug.reports[0].value, control.Value());
  }
}

TEST_F(IControlTest, HitTestIncludesLeftAndTopEdgesOnly)
{
  const struct
  {
    int x, y;
    bool hit;
  } cases[] = {{10, 20, true}, {73, 83, true},  {74, 20, false}, {10, 84, false},
               {9, 20, false}, {10, 19, false}, {40, 50, true}};
  for (const auto& c : cases) EXPECT_EQ(control.HitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;

  // A control with an all-zero area takes no point, not even (0, 0).
  IBitmapControl empty(&plug, 0, 0, -1, IBitmapStrip{nullptr, 0, 0, 1});
  EXPECT_FALSE(empty.HitTest(0, 0));
}

TEST_F(IControlTest, HidingRequestsASecondDrawing)
{
  control.MarkClean();
  control.SetHidden(true);
  EXPECT_TRUE(control.IsHidden());
  EXPECT_TRUE(control.NeedsRedraw());
  EXPECT_TRUE(DirtyAfterPass());
  EXPECT_FALSE(DirtyAfterPass());
}

TEST_F(IControlTest, GreyingDrawsWithAQuarterWeight)
{
  RecordingGraphics graphics(plug);
  control.MarkClean();
  control.SetGreyed(true);
  EXPECT_TRUE(control.IsGreyed());
  EXPECT_TRUE(control.NeedsRedraw());
  EXPECT_FALSE(DirtyAfterPass()); // no second drawing asked for
  control.Render(graphics);
  control.SetGreyed(false);
  control.Render(graphics);
  ASSERT_EQ(graphics.blits.size(), 2u);
  EXPECT_EQ(graphics.blits[0].blend.weight, 0.25f);
  EXPECT_EQ(graphics.blits[1].blend.weight, 1.0f);
  EXPECT_EQ(graphics.blits[0].blend.kind, BlendAlphaOver);
}

TEST_F(IControlTest, RenderBlitsTheFrameOfTheValueIntoTheArea)
{
  RecordingGraphics graphics(plug);
  control.SetValue(0.5);
  control.Render(graphics);
  ASSERT_EQ(graphics.blits.size(), 1u);
  const RecordingGraphics::Blit& blit = graphics.blits[0];
  EXPECT_EQ(blit.dest, control.Area());
  EXPECT_EQ(blit.srcX, 0);
  EXPECT_EQ(blit.srcY, 8640); // frame 135 counted from 0
  EXPECT_EQ(blit.strip.frameCount, 271);
}

TEST(IControlPrompt, RightPressAsksTheEditorForAValue)
{
  EditorTestPlug plug;
  auto* graphics = new RecordingGraphics(plug);
  auto* bound = static_cast<IBitmapControl*>(graphics->AddControl(
      new IBitmapControl(&plug, 0, 0, EditorTestPlug::ParamChoice, kKnobStrip)));
  auto* unbound = static_cast<IBitmapControl*>(
      graphics->AddControl(new IBitmapControl(&plug, 100, 0, -1, kKnobStrip)));
  plug.AttachEditor(graphics);
  for (int pass = 0; pass < 2; ++pass)
  {
    bound->MarkClean();
    unbound->MarkClean();
  }

  IPointerState right;
  right.rightButton = true;
  bound->HandlePress(5, 5, right);
  unbound->HandlePress(105, 5, right);
  bound->HandlePress(5, 5, IPointerState());

  ASSERT_EQ(graphics->prompts.size(), 1u);
  EXPECT_EQ(graphics->prompts[0].control, bound);
  EXPECT_EQ(graphics->prompts[0].param, plug.Parameter(EditorTestPlug::ParamChoice));
  EXPECT_TRUE(plug.reports.empty());
  // The prompt asks for a drawing after the next pass, not in it.
  EXPECT_FALSE(bound->NeedsRedraw());
  bound->MarkClean();
  EXPECT_TRUE(bound->NeedsRedraw());
  unbound->MarkClean();
  EXPECT_FALSE(unbound->NeedsRedraw());
}

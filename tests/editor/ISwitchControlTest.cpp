#include "tests/editor/EditorTestPlug.h"
#include "editor/ISwitchControl.h"
#include "tests/editor/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
IPointerState Button(bool right)
{
  IPointerState state;
  state.leftButton = !right;
  state.rightButton = right;
  return state;
}
} // namespace

TEST(ISwitchControl, EachClickStepsThroughTheFramesAndWraps)
{
  const struct
  {
    int frames;
    std::vector<double> values; // after each click
  } cases[] = {
      {2, {1.0, 0.0, 1.0}},
      {3, {0.5, 1.0, 0.0, 0.5}},
      {1, {1.0, 0.0}},
      {5, {0.25, 0.5, 0.75, 1.0, 0.0}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.frames << " frames");
    EditorTestPlug plug;
    ISwitchControl toggle(&plug, 0, 0, EditorTestPlug::ParamSwitch,
                          IBitmapStrip{nullptr, 29, 29 * c.frames, c.frames});
    for (double expected : c.values)
    {
      toggle.HandlePress(1, 1, Button(false));
      EXPECT_NEAR(toggle.Value(), expected, 1e-12);
      ASSERT_FALSE(plug.reports.empty());
      EXPECT_EQ(plug.reports.back().value, toggle.Value());
    }
    EXPECT_EQ(plug.reports.size(), c.values.size());
  }
}

TEST(ISwitchControl, RoundingPastOneStillReachesTheLastFrame)
{
  // Nine steps of 1/9 add up to a little more than 1.
  EditorTestPlug plug;
  ISwitchControl toggle(&plug, 0, 0, EditorTestPlug::ParamSwitch,
                        IBitmapStrip{nullptr, 29, 290, 10});
  for (int click = 0; click < 9; ++click) toggle.HandlePress(1, 1, Button(false));
  EXPECT_EQ(toggle.Value(), 1.0);
  EXPECT_EQ(plug.reports.back().value, 1.0);
  toggle.HandlePress(1, 1, Button(false));
  EXPECT_EQ(toggle.Value(), 0.0);
}

TEST(ISwitchControl, RightClickPromptsAndSendsTheUnchangedValue)
{
  EditorTestPlug plug;
  auto* graphics = new RecordingGraphics(plug);
  auto* toggle = static_cast<ISwitchControl*>(graphics->AddControl(new ISwitchControl(
      &plug, 173, 157, EditorTestPlug::ParamSwitch, IBitmapStrip{nullptr, 29, 58, 2})));
  plug.AttachEditor(graphics);
  toggle->HandlePress(175, 160, Button(false));
  ASSERT_EQ(toggle->Value(), 1.0);

  toggle->HandlePress(175, 160, Button(true));
  EXPECT_EQ(toggle->Value(), 1.0);
  ASSERT_EQ(graphics->prompts.size(), 1u);
  EXPECT_EQ(graphics->prompts[0].control, toggle);
  ASSERT_EQ(plug.reports.size(), 2u);
  EXPECT_EQ(plug.reports[1].value, 1.0);

  toggle->HandlePress(175, 160, Button(false));
  EXPECT_EQ(toggle->Value(), 0.0);
}

TEST(ISwitchControl, ShowsTheOffAndOnFrames)
{
  EditorTestPlug plug;
  RecordingGraphics graphics(plug);
  ISwitchControl toggle(&plug, 173, 157, EditorTestPlug::ParamSwitch,
                        IBitmapStrip{nullptr, 29, 58, 2});
  EXPECT_EQ(toggle.Area(), (IRect{173, 157, 202, 186}));
  toggle.Render(graphics);
  toggle.HandlePress(175, 160, Button(false));
  toggle.Render(graphics);
  ASSERT_EQ(graphics.blits.size(), 2u);
  EXPECT_EQ(graphics.blits[0].srcY, 0);
  EXPECT_EQ(graphics.blits[1].srcY, 29);
}

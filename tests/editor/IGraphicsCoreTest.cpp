#include "tests/editor/EditorTestPlug.h"
#include "editor/IBitmapControl.h"
#include "editor/IKnobMultiControl.h"
#include "editor/ISwitchControl.h"
#include "tests/editor/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Writes every call it receives into a shared log as "what name [numbers]".
class ProbeControl : public IControl
{
public:
  ProbeControl(std::vector<std::string>& events, std::string label, const IRect& bounds,
               int param = -1)
    : IControl(nullptr, bounds, param), log(events), name(std::move(label))
  {
  }
  ~ProbeControl() override { Log("delete"); }

  void HandlePress(int, int, const IPointerState&) override { Log("press"); }
  void HandleRelease(int, int, const IPointerState&) override { Log("release"); }
  void HandleDrag(int, int, int dX, int dY, const IPointerState&) override
  {
    Log("drag", " " + std::to_string(dX) + " " + std::to_string(dY));
  }
  void HandleDoubleClick(int, int, const IPointerState&) override { Log("dblclick"); }
  void HandleWheel(int, int, const IPointerState&, int notches) override
  {
    Log("wheel", " " + std::to_string(notches));
  }
  bool HandleKey(int, int, int keyCode) override
  {
    Log("key", " " + std::to_string(keyCode));
    return true;
  }
  void Render(IGraphicsCore&) override
  {
    Log("render");
    renderedValue = Value();
    if (onRender) onRender();
  }

  std::function<void()> onRender;
  double renderedValue = -1.0;

private:
  void Log(const char* what, const std::string& details = "")
  {
    log.push_back(std::string(what) + " " + name + details);
  }

  std::vector<std::string>& log;
  std::string name;
};

using Log = std::vector<std::string>;

class IGraphicsCoreTest : public testing::Test
{
protected:
  ProbeControl* Add(const std::string& name, const IRect& area, int paramIndex = -1)
  {
    return static_cast<ProbeControl*>(
        graphics.AddControl(new ProbeControl(plug.log, name, area, paramIndex)));
  }
  void CleanAll()
  {
    for (int pass = 0; pass < 2; ++pass)
    {
      for (int i = 0; i < graphics.ControlCount(); ++i) graphics.Control(i)->MarkClean();
    }
    plug.log.clear();
  }

  EditorTestPlug plug;
  RecordingGraphics graphics{plug};
  const IPointerState left{true, false, false, false, false};
};
} // namespace

TEST_F(IGraphicsCoreTest, StartsWithoutControlsOrCapture)
{
  EXPECT_EQ(graphics.Width(), 664);
  EXPECT_EQ(graphics.Height(), 215);
  EXPECT_EQ(graphics.FrameRate(), 30);
  EXPECT_EQ(graphics.CaptureIndex(), -1);
  EXPECT_TRUE(graphics.RedrawRect().IsEmpty());
  EXPECT_EQ(&graphics.Plugin(), &plug);
  EXPECT_EQ(graphics.ControlIndexAt(10, 10), -1);
}

TEST_F(IGraphicsCoreTest, EmptyPanelPaintsAndPresentsNothing)
{
  IRect dirty;
  EXPECT_FALSE(graphics.CollectDirtyArea(dirty));
  EXPECT_TRUE(dirty.IsEmpty());
  graphics.presentResult = false;
  EXPECT_TRUE(graphics.PaintArea(IRect{0, 0, 664, 215}));
  EXPECT_TRUE(graphics.presented.empty());
  EXPECT_TRUE(graphics.RedrawRect().IsEmpty());
}

TEST_F(IGraphicsCoreTest, DirtyAreaIsTheUnionOfDirtyControls)
{
  Add("clean", IRect{0, 0, 600, 200});
  ProbeControl* a = Add("a", IRect{10, 10, 20, 20});
  ProbeControl* b = Add("b", IRect{30, 5, 40, 15});
  ProbeControl* hidden = Add("hidden", IRect{50, 50, 60, 70});
  CleanAll();

  IRect none;
  EXPECT_FALSE(graphics.CollectDirtyArea(none));
  EXPECT_TRUE(none.IsEmpty());

  a->MarkDirty(false);
  b->MarkDirty(false);
  IRect dirty;
  EXPECT_TRUE(graphics.CollectDirtyArea(dirty));
  EXPECT_EQ(dirty, (IRect{10, 5, 40, 20}));

  // Hidden controls still widen the area.
  hidden->SetHidden(true);
  dirty = IRect();
  EXPECT_TRUE(graphics.CollectDirtyArea(dirty));
  EXPECT_EQ(dirty, (IRect{10, 5, 60, 70}));
}

TEST_F(IGraphicsCoreTest, DirtyControlWithEmptyAreaCountsButAddsNoArea)
{
  ProbeControl* nowhere = Add("nowhere", IRect());
  ProbeControl* real = Add("real", IRect{5, 6, 7, 8});
  CleanAll();

  nowhere->MarkDirty(false);
  IRect dirty;
  EXPECT_TRUE(graphics.CollectDirtyArea(dirty));
  EXPECT_TRUE(dirty.IsEmpty());

  real->MarkDirty(false);
  dirty = IRect();
  EXPECT_TRUE(graphics.CollectDirtyArea(dirty));
  EXPECT_EQ(dirty, (IRect{5, 6, 7, 8}));
}

TEST_F(IGraphicsCoreTest, PaintRendersReachedControlsInOrderAndCleansAll)
{
  Add("back", IRect{0, 0, 664, 215});
  Add("inside", IRect{10, 10, 20, 20});
  Add("outside", IRect{300, 100, 320, 120});
  Add("hidden", IRect{10, 10, 20, 20})->SetHidden(true);
  Add("greyed", IRect{12, 12, 18, 18})->SetGreyed(true);
  Add("nowhere", IRect());
  plug.log.clear();
  graphics.presentResult = false;

  const IRect area{0, 0, 100, 100};
  EXPECT_FALSE(graphics.PaintArea(area));
  EXPECT_EQ(plug.log, (Log{"render back", "render inside", "render greyed"}));
  EXPECT_EQ(graphics.RedrawRect(), area);
  ASSERT_EQ(graphics.presented.size(), 1u);
  EXPECT_EQ(graphics.presented[0], area);

  // Every control leaves the pass clean except the hidden one, which asked
  // for one more drawing; none of them stays dirty after the next pass.
  for (int i = 0; i < graphics.ControlCount(); ++i)
  {
    EXPECT_EQ(graphics.Control(i)->NeedsRedraw(), graphics.Control(i)->IsHidden()) << i;
  }
  graphics.PaintArea(area);
  for (int i = 0; i < graphics.ControlCount(); ++i)
    EXPECT_FALSE(graphics.Control(i)->NeedsRedraw()) << i;
}

TEST_F(IGraphicsCoreTest, AreaTouchingLeftOrTopEdgeReachesTheControl)
{
  Add("c", IRect{10, 10, 20, 20});
  const struct
  {
    IRect area;
    bool rendered;
  } cases[] = {
      {IRect{0, 0, 10, 30}, true},   // ends at the control's left edge
      {IRect{0, 0, 30, 10}, true},   // ends at its top edge
      {IRect{20, 0, 30, 30}, false}, // starts at its right edge
      {IRect{0, 20, 30, 30}, false}, // starts at its bottom edge
      {IRect{12, 12, 14, 14}, true}, {IRect{0, 0, 9, 30}, false}, {IRect(), false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message()
                 << c.area.L << "," << c.area.T << "," << c.area.R << "," << c.area.B);
    plug.log.clear();
    graphics.PaintArea(c.area);
    EXPECT_EQ(plug.log == Log{"render c"}, c.rendered);
  }
}

TEST_F(IGraphicsCoreTest, ValueAcceptedDuringThePassStaysDirty)
{
  ProbeControl* c = Add("c", IRect{0, 0, 10, 10}, EditorTestPlug::ParamLevel);
  CleanAll();
  c->onRender = [&] { graphics.PushParamToControls(EditorTestPlug::ParamLevel, 0.4, true); };
  graphics.PaintArea(IRect{0, 0, 10, 10});
  EXPECT_TRUE(c->NeedsRedraw());
}

TEST_F(IGraphicsCoreTest, HostThreadValuesAreNeverLeftUndrawn)
{
  ProbeControl* c = Add("c", IRect{0, 0, 10, 10}, EditorTestPlug::ParamLevel);
  const int kValues = 20000;
  std::atomic<bool> done{false};
  std::thread host(
      [&]
      {
        for (int i = 1; i <= kValues; ++i) c->AcceptParamValue(static_cast<double>(i) / kValues);
        done.store(true);
      });
  // The window's timer: a tick repaints whatever is dirty.
  auto tick = [&]
  {
    IRect dirty;
    if (graphics.CollectDirtyArea(dirty)) graphics.PaintArea(dirty);
  };
  while (!done.load()) tick();
  host.join();
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(c->renderedValue, 1.0);
  EXPECT_FALSE(c->NeedsRedraw());
}

TEST_F(IGraphicsCoreTest, TopmostEnabledControlIsHit)
{
  Add("back", IRect{0, 0, 664, 215});
  Add("lower", IRect{10, 10, 50, 50});
  Add("upper", IRect{30, 30, 70, 70});
  Add("hidden", IRect{100, 0, 120, 20})->SetHidden(true);
  Add("greyed", IRect{140, 0, 160, 20})->SetGreyed(true);
  const struct
  {
    int x, y, index;
  } cases[] = {{40, 40, 2},  {15, 15, 1},  {60, 60, 2},  {300, 200, 0},
               {110, 10, 0}, {150, 10, 0}, {664, 0, -1}, {-1, 5, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(graphics.ControlIndexAt(c.x, c.y), c.index) << c.x << ", " << c.y;
}

TEST_F(IGraphicsCoreTest, PressCapturesUntilRelease)
{
  Add("back", IRect{0, 0, 664, 215});
  Add("knob", IRect{100, 100, 164, 164}, EditorTestPlug::ParamLevel);
  Add("other", IRect{300, 100, 364, 164}, EditorTestPlug::ParamChoice);
  plug.log.clear();

  graphics.RoutePress(110, 110, left);
  EXPECT_EQ(graphics.CaptureIndex(), 1);
  graphics.RouteDrag(320, 120, left); // over the other control
  graphics.RouteDrag(320, 120, left); // no movement: dropped
  graphics.RouteDrag(321, 100, left);
  graphics.RouteWheel(330, 130, left, 2);
  graphics.RouteKey(330, 130, 7);
  graphics.RouteRelease(330, 130, left);
  EXPECT_EQ(graphics.CaptureIndex(), -1);
  graphics.RouteDrag(400, 120, left); // no capture: dropped

  EXPECT_EQ(plug.log, (Log{"press knob", "begin 0", "drag knob 210 10", "drag knob 1 -20",
                           "wheel knob 2", "key knob 7", "release knob", "end 0"}));
}

TEST_F(IGraphicsCoreTest, WithoutCaptureEventsGoToTheControlUnderThePoint)
{
  Add("a", IRect{0, 0, 50, 50}, EditorTestPlug::ParamLevel);
  Add("b", IRect{100, 0, 150, 50});
  plug.log.clear();
  graphics.RouteWheel(10, 10, left, -1);
  graphics.RouteKey(110, 10, 3);
  graphics.RouteRelease(10, 10, left);
  graphics.RouteWheel(500, 10, left, 1);
  graphics.RouteKey(500, 10, 1);
  graphics.RoutePress(500, 10, left);
  graphics.RouteRelease(500, 10, left);
  graphics.RouteDoubleClick(500, 10, left);
  // A release without a press still sends an end-edit notification.
  EXPECT_EQ(plug.log, (Log{"wheel a -1", "key b 3", "release a", "end 0"}));
  EXPECT_EQ(graphics.CaptureIndex(), -1);
}

TEST_F(IGraphicsCoreTest, PressOnTheBackgroundSendsNoEditNotification)
{
  graphics.SetBackground(101, "OEQ-back.png");
  graphics.RoutePress(5, 5, left);
  graphics.RouteDrag(6, 6, left);
  graphics.RouteRelease(5, 5, left);
  EXPECT_TRUE(plug.log.empty());
  EXPECT_TRUE(plug.reports.empty());
}

TEST_F(IGraphicsCoreTest, DoubleClickSequenceBracketsOnlyTheFirstPress)
{
  Add("knob", IRect{0, 0, 64, 64}, EditorTestPlug::ParamChoice);
  plug.log.clear();
  graphics.RoutePress(5, 5, left);
  graphics.RouteRelease(5, 5, left);
  graphics.RouteDoubleClick(5, 5, left);
  EXPECT_EQ(graphics.CaptureIndex(), -1);
  graphics.RouteRelease(5, 5, left);
  EXPECT_EQ(plug.log, (Log{"press knob", "begin 1", "release knob", "end 1", "dblclick knob",
                           "release knob", "end 1"}));
}

TEST_F(IGraphicsCoreTest, DoubleClickEndsACapture)
{
  Add("a", IRect{0, 0, 50, 50});
  Add("b", IRect{100, 0, 150, 50});
  graphics.RoutePress(10, 10, left);
  plug.log.clear();
  graphics.RouteDoubleClick(110, 10, left);
  EXPECT_EQ(plug.log, (Log{"dblclick b"}));
}

TEST_F(IGraphicsCoreTest, SwitchReportsItsValueBeforeTheBeginEdit)
{
  graphics.AddControl(new ISwitchControl(&plug, 0, 0, EditorTestPlug::ParamSwitch,
                                         IBitmapStrip{nullptr, 29, 58, 2}));
  graphics.RoutePress(3, 3, left);
  graphics.RouteRelease(3, 3, left);
  EXPECT_EQ(plug.log, (Log{"report 2", "begin 2", "end 2"}));
  ASSERT_EQ(plug.reports.size(), 1u);
  EXPECT_EQ(plug.reports[0].value, 1.0);
}

TEST_F(IGraphicsCoreTest, KnobTurnFromPressToRelease)
{
  auto* knob = static_cast<IKnobMultiControl*>(graphics.AddControl(new IKnobMultiControl(
      &plug, 100, 100, EditorTestPlug::ParamLevel, IBitmapStrip{nullptr, 64, 17344, 271})));
  knob->SetValue(0.3);
  graphics.RoutePress(120, 150, left);
  graphics.RouteDrag(122, 118, left);
  graphics.RouteDrag(500, 86, left); // far off the knob, still its drag
  graphics.RouteRelease(500, 86, left);

  EXPECT_EQ(plug.log, (Log{"begin 0", "report 0", "report 0", "end 0"}));
  ASSERT_EQ(plug.reports.size(), 2u);
  EXPECT_NEAR(plug.reports[0].value, 0.3 + 32.0 / 64 / 4, 1e-12);
  EXPECT_NEAR(plug.reports[1].value, 0.3 + 64.0 / 64 / 4, 1e-12);
  // The parameter took the value: 0.55 of -20..20 is 2 dB.
  EXPECT_NEAR(plug.Parameter(EditorTestPlug::ParamLevel)->Value(), 2.0, 1e-9);
}

TEST_F(IGraphicsCoreTest, PushGivesTheValueToEveryBoundControl)
{
  ProbeControl* first = Add("first", IRect{0, 0, 10, 10}, EditorTestPlug::ParamLevel);
  ProbeControl* other = Add("other", IRect{20, 0, 30, 10}, EditorTestPlug::ParamChoice);
  ProbeControl* second = Add("second", IRect{40, 0, 50, 10}, EditorTestPlug::ParamLevel);
  graphics.PushParamToControls(EditorTestPlug::ParamLevel, 0.6, true);
  EXPECT_EQ(first->Value(), 0.6);
  EXPECT_EQ(second->Value(), 0.6);
  EXPECT_EQ(other->Value(), 0.0);
  EXPECT_EQ(other->DefaultValue(), -1.0);
}

TEST_F(IGraphicsCoreTest, PushNormalisesPlainValuesWithinTheRange)
{
  ProbeControl* level = Add("level", IRect{0, 0, 10, 10}, EditorTestPlug::ParamLevel);
  ProbeControl* choice = Add("choice", IRect{20, 0, 30, 10}, EditorTestPlug::ParamChoice);
  const struct
  {
    int paramIndex;
    double plain;
    bool isNormalized;
    double level, choice;
  } cases[] = {
      {EditorTestPlug::ParamLevel, 10.0, false, 0.75, 0.0},
      {EditorTestPlug::ParamLevel, -20.0, false, 0.0, 0.0},
      {EditorTestPlug::ParamLevel, 35.0, false, 1.0, 0.0},
      {EditorTestPlug::ParamLevel, -50.0, false, 0.0, 0.0},
      {EditorTestPlug::ParamChoice, 2.0, false, 0.0, 0.4},
      {EditorTestPlug::ParamChoice, 9.0, false, 0.0, 1.0},
      {EditorTestPlug::ParamChoice, 1.7, true, 0.0, 1.0},
      {EditorTestPlug::ParamChoice, -0.5, true, 0.0, 0.0},
      {7, 1.0, false, 0.0, 0.0}, // no such parameter
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "param " << c.paramIndex << ", " << c.plain);
    level->SetValue(0.0);
    choice->SetValue(0.0);
    graphics.PushParamToControls(c.paramIndex, c.plain, c.isNormalized);
    EXPECT_NEAR(level->Value(), c.level, 1e-12);
    EXPECT_NEAR(choice->Value(), c.choice, 1e-12);
  }
  EXPECT_TRUE(plug.reports.empty());
}

TEST_F(IGraphicsCoreTest, AttachingTheEditorShowsEveryParameter)
{
  EditorTestPlug attached;
  auto* editor = new RecordingGraphics(attached);
  auto* choice = editor->AddControl(new IBitmapControl(&attached, 0, 0, EditorTestPlug::ParamChoice,
                                                       IBitmapStrip{nullptr, 64, 384, 6}));
  attached.Parameter(EditorTestPlug::ParamChoice)->SetClamped(3.0);
  attached.AttachEditor(editor);
  EXPECT_NEAR(choice->Value(), 0.6, 1e-12);
  EXPECT_NEAR(choice->DefaultValue(), 0.6, 1e-12);

  attached.Parameter(EditorTestPlug::ParamChoice)->SetClamped(5.0);
  attached.RefreshEditorControls();
  EXPECT_EQ(choice->Value(), 1.0);
  EXPECT_TRUE(attached.reports.empty());
}

TEST_F(IGraphicsCoreTest, BackgroundGoesUnderEveryControl)
{
  ProbeControl* knob = Add("knob", IRect{10, 10, 20, 20});
  graphics.SetBackground(101, "OEQ-back.png");
  ASSERT_EQ(graphics.ControlCount(), 2);
  EXPECT_EQ(graphics.Control(1), knob);

  ASSERT_EQ(graphics.stripRequests.size(), 1u);
  EXPECT_EQ(graphics.stripRequests[0].resourceID, 101);
  EXPECT_EQ(graphics.stripRequests[0].name, "OEQ-back.png");
  EXPECT_EQ(graphics.stripRequests[0].frameCount, 1);

  const IControl* back = graphics.Control(0);
  EXPECT_EQ(back->Area(), (IRect{0, 0, 664, 215}));
  EXPECT_EQ(back->HitArea(), back->Area());
  EXPECT_EQ(back->ParamIndex(), -1);
  EXPECT_EQ(back->Blend().kind, BlendReplace);
  EXPECT_EQ(back->Blend().weight, 1.0f);
  EXPECT_EQ(graphics.ControlIndexAt(15, 15), 1);
  EXPECT_EQ(graphics.ControlIndexAt(300, 100), 0);

  graphics.PaintArea(IRect{0, 0, 664, 215});
  ASSERT_EQ(graphics.blits.size(), 1u);
  EXPECT_EQ(graphics.blits[0].dest, (IRect{0, 0, 664, 215}));
  EXPECT_EQ(graphics.blits[0].srcY, 0);
}

TEST_F(IGraphicsCoreTest, ResizeDropsEveryControlAndTellsThePlugin)
{
  Add("a", IRect{0, 0, 10, 10});
  Add("b", IRect{20, 0, 30, 10});
  graphics.RoutePress(5, 5, left);
  plug.log.clear();
  graphics.ResizeEditor(300, 200);
  EXPECT_EQ(plug.log, (Log{"delete b", "delete a", "resized 300 200"}));
  EXPECT_EQ(graphics.ControlCount(), 0);
  EXPECT_EQ(graphics.CaptureIndex(), -1);
  EXPECT_EQ(graphics.Width(), 300);
  EXPECT_EQ(graphics.Height(), 200);
}

TEST(IGraphicsCore, DestructionDeletesControlsLastToFirst)
{
  EditorTestPlug plug;
  {
    RecordingGraphics graphics(plug);
    for (const char* name : {"a", "b", "c"})
      graphics.AddControl(new ProbeControl(plug.log, name, IRect()));
  }
  EXPECT_EQ(plug.log, (Log{"delete c", "delete b", "delete a"}));
}

TEST_F(IGraphicsCoreTest, SpansAreReplacingLinesWithoutAntialiasing)
{
  const IColourARGB colour{255, 10, 20, 30};
  graphics.PaintVerticalSpan(colour, 3, 4, 9);
  graphics.PaintHorizontalSpan(colour, 7, -2, 5);
  ASSERT_EQ(graphics.lines.size(), 2u);
  const RecordingGraphics::Line& v = graphics.lines[0];
  EXPECT_EQ(v.colour.Pack(), colour.Pack());
  EXPECT_EQ(v.x1, 3.0f);
  EXPECT_EQ(v.y1, 4.0f);
  EXPECT_EQ(v.x2, 3.0f);
  EXPECT_EQ(v.y2, 9.0f);
  const RecordingGraphics::Line& h = graphics.lines[1];
  EXPECT_EQ(h.x1, -2.0f);
  EXPECT_EQ(h.y1, 7.0f);
  EXPECT_EQ(h.x2, 5.0f);
  EXPECT_EQ(h.y2, 7.0f);
  for (const auto& line : graphics.lines)
  {
    EXPECT_EQ(line.blend.kind, BlendReplace);
    EXPECT_EQ(line.blend.weight, 1.0f);
    EXPECT_FALSE(line.antialias);
  }
}

TEST_F(IGraphicsCoreTest, HasWindowFollowsTheWindowHandle)
{
  EXPECT_FALSE(graphics.HasWindow());
  int fakeWindow = 0;
  graphics.window = &fakeWindow;
  EXPECT_TRUE(graphics.HasWindow());
  EXPECT_EQ(graphics.OpenWindowInControl(&fakeWindow, nullptr), nullptr);
}

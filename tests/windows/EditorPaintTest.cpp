// What the editor's window shows on the screen after its timer ticks,
// compared with the artwork as libpng reads it, through the real
// orvel-eq.dll. Each run leaves the capture in the build tree.
#include "tests/support/win32/OpenedEditor.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/EditGestures.h"
#include "tests/support/PixelBlend.h"
#include "tests/support/PngFile.h"
#include "tests/support/ReadoutPicture.h"
#include "tests/support/TwiceArtwork.h"
#include "tests/windows/ScreenCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const std::string kArtwork = ORVEL_ARTWORK_DIR;
constexpr int kKnobFrames = 271;

struct Artwork
{
  PngImage back = ReadPngFile(kArtwork + "/OEQ-back.png");
  PngImage levelKnob = ReadPngFile(kArtwork + "/smallknob.png");
  PngImage steppedKnob = ReadPngFile(kArtwork + "/271-frame-stack-fixed-again.png");
  PngImage button = ReadPngFile(kArtwork + "/OEQ-OS.png");
};

// A control as it should show: its strip and the value that picks the frame.
struct Shown
{
  ControlArea area;
  const PngImage* strip;
  int frames;
  double value;
};

// The frame a value shows, counted from 0: (N - 1) × v + 0.5, truncated.
int FrameFor(double value, int frames)
{
  return int((frames - 1) * value + 0.5);
}

// The background with every control's frame drawn over it.
std::vector<uint32_t> ExpectedPanel(const Artwork& art, const std::vector<Shown>& controls)
{
  std::vector<uint32_t> panel = art.back.pixels;
  for (const Shown& c : controls)
  {
    const int frameTop = FrameFor(c.value, c.frames) * (c.strip->height / c.frames);
    for (int y = 0; y < c.area.Height(); ++y)
      for (int x = 0; x < c.area.Width(); ++x)
      {
        uint32_t& pixel = panel[size_t(c.area.top + y) * kPanelWidth + c.area.left + x];
        pixel = Over(pixel, c.strip->At(x, frameTop + y));
      }
  }
  return panel;
}

std::vector<Shown> PanelAt(const Artwork& art, double oversample, double mid2Level, double mid1Freq)
{
  std::vector<Shown> controls;
  const double levels[] = {20.0 / 30.0, 0.5, 0.5, mid2Level, 0.5};
  for (int i = 0; i < 5; ++i)
    controls.push_back({kLevelKnobs[i], &art.levelKnob, kKnobFrames, levels[i]});
  const double positions[] = {0.0, 0.0, mid1Freq, 0.5};
  for (int i = 0; i < 4; ++i)
    controls.push_back({kSteppedKnobs[i], &art.steppedKnob, kKnobFrames, positions[i]});
  controls.push_back({kOversample, &art.button, 2, oversample});
  return controls;
}

// Pixels where the screen differs from the expectation: by anything where
// the artwork is opaque, by more than 1 in a channel where a knob's alpha
// blends it with the background, or the readout's glyphs with its plate
// (the editor rounds its own way).
int Mismatches(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
               const ControlArea& readout = ControlArea{})
{
  int mismatches = 0;
  for (int y = 0; y < kPanelHeight; ++y)
    for (int x = 0; x < kPanelWidth; ++x)
    {
      bool blended = readout.Contains(x, y);
      for (const ControlArea& k : kLevelKnobs) blended = blended || k.Contains(x, y);
      for (const ControlArea& k : kSteppedKnobs) blended = blended || k.Contains(x, y);
      const size_t i = size_t(y) * kPanelWidth + x;
      if (ChannelDistance(shown[i], expected[i]) > (blended ? 1 : 0))
      {
        if (mismatches < 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << shown[i]
                        << ", expected " << expected[i];
        ++mismatches;
      }
    }
  return mismatches;
}

class EditorPaint : public OpenedEditor
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(art.back.width, kPanelWidth);
    ASSERT_EQ(art.levelKnob.height, 47 * kKnobFrames);
    OpenedEditor::SetUp();
  }
  std::vector<uint32_t> Screen()
  {
    return CaptureWindow(session.Window(), kPanelWidth, kPanelHeight);
  }

  // What the host's display shows for the parameter.
  std::string HostText(int param)
  {
    const std::string label = session.Plug().ParameterLabel(param);
    const std::string display = session.Plug().ParameterDisplay(param);
    return label.empty() ? display : display + " " + label;
  }

  void ExpectReadout(const std::vector<Shown>& controls, const ControlArea& control)
  {
    const std::string text = HostText(control.param);
    std::vector<uint32_t> expected = ExpectedPanel(art, controls);
    ASSERT_TRUE(DrawReadout(expected, text, control, kArtwork));
    EXPECT_EQ(Mismatches(Screen(), expected, ReadoutPlace(text, control)), 0) << text;
  }

  // Puts the system's pointer on a point of the editor, or beside it.
  void PointAt(int x, int y)
  {
    POINT p{x, y};
    ClientToScreen(session.Window(), &p);
    SetCursorPos(p.x, p.y);
  }

  Artwork art;
};

} // namespace

TEST_F(EditorPaint, WindowShowsThePanelAfterTheFirstTicks)
{
  const std::vector<uint32_t> shown = Screen();
  EXPECT_TRUE(WritePngFile("orvel-eq-window.png", shown.data(), kPanelWidth, kPanelHeight));
  EXPECT_EQ(Mismatches(shown, ExpectedPanel(art, PanelAt(art, 0.0, 0.5, 0.4))), 0);
}

TEST_F(EditorPaint, HostChangesShowAfterTheNextTicks)
{
  AEffect& effect = session.Plug().Effect();
  effect.setParameter(&effect, kOversample.param, 1.0f);
  effect.setParameter(&effect, kMid2Level.param, 1.0f);
  effect.setParameter(&effect, kMid1Freq.param, 1.0f);
  ASSERT_EQ(RunTicks(session.Window(), 3), 3);
  EXPECT_EQ(Mismatches(Screen(), ExpectedPanel(art, PanelAt(art, 1.0, 1.0, 1.0))), 0);
}

TEST_F(EditorPaint, TicksRepaintOnlyWhatChangedAndNeverErase)
{
  // A mark of the test's own on the background, where no control lies.
  const RECT mark{10, 10, 40, 40};
  const HDC dc = GetDC(session.Window());
  FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(session.Window(), dc);
  ASSERT_EQ(RunTicks(session.Window(), 2), 2);
  AEffect& effect = session.Plug().Effect();
  effect.setParameter(&effect, kOversample.param, 1.0f);
  ASSERT_EQ(RunTicks(session.Window(), 2), 2);

  const std::vector<uint32_t> shown = Screen();
  std::vector<uint32_t> expected = ExpectedPanel(art, PanelAt(art, 1.0, 0.5, 0.4));
  for (int y = mark.top; y < mark.bottom; ++y)
    for (int x = mark.left; x < mark.right; ++x)
      expected[size_t(y) * kPanelWidth + x] = 0xFF000000u;
  EXPECT_EQ(Mismatches(shown, expected), 0);
}

TEST_F(EditorPaint, AHeldKnobShowsItsValueBesideItUntilTheRelease)
{
  const int x = kGain.CentreX();
  const int y = kGain.CentreY();
  std::vector<Shown> controls = PanelAt(art, 0.0, 0.5, 0.4);
  session.PressLeft(x, y);
  session.DragLeft(x, y - 20);
  ASSERT_EQ(RunTicks(session.Window(), 2), 2);
  controls[0].value = AfterDrag(kGainDefault, -20, kGain, false);
  ExpectReadout(controls, kGain);
  session.ReleaseLeft(x, y - 20);
  ASSERT_EQ(RunTicks(session.Window(), 2), 2);
  EXPECT_EQ(Mismatches(Screen(), ExpectedPanel(art, controls)), 0);
}

TEST_F(EditorPaint, HoverShowsTheValueAfterHalfASecondAndLeavingTakesItAway)
{
  const std::vector<Shown> controls = PanelAt(art, 0.0, 0.5, 0.4);
  const int x = kMid1Freq.CentreX();
  const int y = kMid1Freq.CentreY();
  PointAt(x, y);
  SendMessageA(session.Window(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  // 15 ticks of 33 ms; the 15th shows it.
  ASSERT_EQ(RunTicks(session.Window(), 14), 14);
  EXPECT_EQ(Mismatches(Screen(), ExpectedPanel(art, controls)), 0);
  ASSERT_EQ(RunTicks(session.Window(), 1), 1);
  ExpectReadout(controls, kMid1Freq);
  EXPECT_EQ(HostText(kMid1Freq.param), "240 Hz");
  // The system tells the window that the pointer has gone, on a timer of
  // its own that may take the hover time of 400 ms.
  PointAt(kPanelWidth + 40, kPanelHeight + 40);
  ASSERT_EQ(RunTicks(session.Window(), 20), 20);
  EXPECT_EQ(Mismatches(Screen(), ExpectedPanel(art, controls)), 0);
}

TEST_F(EditorPaint, AWheelTurnShowsTheValueAtOnce)
{
  std::vector<Shown> controls = PanelAt(art, 0.0, 0.5, 0.4);
  PointAt(kMid2Level.CentreX(), kMid2Level.CentreY());
  session.Wheel(kMid2Level.CentreX(), kMid2Level.CentreY(), 120);
  ASSERT_EQ(RunTicks(session.Window(), 1), 1);
  controls[3].value = kLevelDefault + 0.01;
  ExpectReadout(controls, kMid2Level);
  EXPECT_EQ(HostText(kMid2Level.param), "0.4 dB");
}

TEST_F(EditorPaint, TheSizeMenuAsksTheHostForTwiceTheSizeAndTheWindowShowsTheTwinArtwork)
{
  // The host's frame, as a host fits it to the size asked for; the screen
  // ends at 1280 pixels, so the test looks at the first 1200 columns.
  SetWindowPos(HostFrame(0), nullptr, 0, 0, 1400, 520, SWP_NOZORDER | SWP_NOACTIVATE);
  constexpr int kShownWidth = 1200;
  // A right click on the background opens the menu; its lines are 15
  // pixels high at 1: "100%", "150%", "200%".
  session.ClickRight(5, 100);
  ASSERT_EQ(RunTicks(session.Window(), 2), 2);
  session.PressLeft(10, 100 + 2 * 15 + 7);
  session.ReleaseLeft(10, 100 + 2 * 15 + 7);
  ASSERT_EQ(RunTicks(session.Window(), 3), 3);

  const std::vector<HostCall> asked = session.Host().Calls(audioMasterSizeWindow);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].index, 1328);
  EXPECT_EQ(asked[0].value, 430);
  ERect* rect = nullptr;
  ASSERT_EQ(session.Plug().Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right - rect->left, 1328);
  EXPECT_EQ(rect->bottom - rect->top, 430);
  RECT client{};
  GetClientRect(session.Window(), &client);
  EXPECT_EQ(client.right, 1328);
  EXPECT_EQ(client.bottom, 430);

  const std::vector<uint32_t> twice = TwiceArtworkAtRest(kArtwork);
  ASSERT_FALSE(twice.empty());
  const std::vector<uint32_t> shown = CaptureWindow(session.Window(), kShownWidth, 430);
  int mismatches = 0;
  for (int y = 0; y < 430; ++y)
    for (int x = 0; x < kShownWidth; ++x)
    {
      const uint32_t a = shown[size_t(y) * kShownWidth + x];
      const uint32_t b = twice[size_t(y) * 1328 + x];
      if (ChannelDistance(a, b) > (TwiceArtworkBlends(x, y) ? 1 : 0) && ++mismatches <= 3)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << a << ", expected " << b;
    }
  EXPECT_EQ(mismatches, 0);

  // Back to 100%, from a menu whose lines are now 30 pixels high.
  session.ClickRight(5, 200);
  ASSERT_EQ(RunTicks(session.Window(), 2), 2);
  session.PressLeft(10, 215);
  session.ReleaseLeft(10, 215);
  ASSERT_EQ(RunTicks(session.Window(), 3), 3);
  EXPECT_EQ(session.Host().Calls(audioMasterSizeWindow).back().index, kPanelWidth);
  EXPECT_EQ(Mismatches(Screen(), ExpectedPanel(art, PanelAt(art, 0.0, 0.5, 0.4))), 0);
}

// The value entry field: a right click on a control opens a list or an edit
// field over it, Enter commits on the next tick as automation, a right press
// discards; through the real orvel-eq.dll.
#include "tests/support/win32/OpenedEditor.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"
#include "tests/support/PanelLayout.h"
#include "tests/windows/ScreenCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

constexpr int kFieldID = 99;
constexpr double kTolerance = 1e-6;
// A point on the background, where no control lies.
constexpr POINT kBackground{20, 200};

// The normalised form of a plain value, limited to the range.
double Normalised(double value, double min, double max)
{
  return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

// Where the field is centred: the control's centre in single precision,
// truncated.
int Centre(int a, int b)
{
  return int(float(a + b) * 0.5f);
}

RECT DroppedRect(HWND list)
{
  RECT dropped{};
  SendMessageA(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  return dropped;
}

// The dropped-down height the system reports for a list created with the
// height: Windows gives the height itself, Wine 24 pixels less (the
// selection field's default height), whatever the font.
int DroppedHeightOfAListMadeWith(HWND parent, int height)
{
  const HWND list = CreateWindowExA(0, "COMBOBOX", nullptr, WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80,
                                    height, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  const RECT dropped = DroppedRect(list);
  DestroyWindow(list);
  return dropped.bottom - dropped.top;
}

// The pixels of a control's area in a capture of the panel.
std::vector<uint32_t> AreaOf(const std::vector<uint32_t>& panel, const ControlArea& area)
{
  std::vector<uint32_t> pixels;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      pixels.push_back(panel[size_t(y) * kPanelWidth + x]);
  return pixels;
}

// How many pixels of the screen over the field differ from its own look,
// once the field has drawn what it was asked to (a new text, say).
int PixelsPaintedOver(HWND editor, HWND field)
{
  UpdateWindow(field);
  const WindowPlace place = PlaceOf(field);
  const std::vector<uint32_t> screen = CaptureWindow(editor, kPanelWidth, kPanelHeight);
  const std::vector<uint32_t> own = RenderWindow(field, place.width, place.height);
  int differing = 0;
  for (int y = 0; y < place.height; ++y)
    for (int x = 0; x < place.width; ++x)
    {
      const int sx = place.inParent.x + x, sy = place.inParent.y + y;
      if (sx < 0 || sy < 0 || sx >= kPanelWidth || sy >= kPanelHeight) continue;
      differing += screen[size_t(sy) * kPanelWidth + sx] != own[size_t(y) * place.width + x];
    }
  return differing;
}

// Input as the system's own: a press and release of the left button at a
// point of the screen, and a key pressed and released.
void ClickOnScreen(POINT at)
{
  SetCursorPos(at.x, at.y);
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, clicks, sizeof(INPUT));
}

void PressKey(WORD virtualKey)
{
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = virtualKey;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

// The test's frame above every other window on the display while it lives
// (other test programs open theirs at the same place), and in front.
class FrameInFront
{
public:
  FrameInFront() : frame(HostFrame(0))
  {
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(frame);
  }
  ~FrameInFront()
  {
    SetWindowPos(frame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  FrameInFront(const FrameInFront&) = delete;
  FrameInFront& operator=(const FrameInFront&) = delete;

private:
  HWND frame;
};

POINT CentreOnScreen(HWND window)
{
  const WindowPlace place = PlaceOf(window);
  return {(place.screen.left + place.screen.right) / 2,
          (place.screen.top + place.screen.bottom) / 2};
}

std::string TextOf(HWND window)
{
  char text[64] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

class ValueEntryField : public OpenedEditor
{
protected:
  HWND Field() const { return GetDlgItem(session.Window(), kFieldID); }
  // Right-clicks the control and gives back the field it opened.
  HWND OpenOver(const ControlArea& control)
  {
    session.ClickRight(control.CentreX(), control.CentreY());
    session.Host().ClearLog();
    return Field();
  }
  // The message the system sends when the user clicks into the field. Sent
  // by hand, so that no other program's window taking the keyboard from
  // this one (the suites share one display) can take it from the field.
  static void ClickInto(HWND field) { SendMessageA(field, WM_SETFOCUS, 0, 0); }
  void Tick(int count = 2) { EXPECT_EQ(RunTicks(session.Window(), count), count); }
  void SetHostValue(int param, float normalised)
  {
    AEffect& effect = session.Plug().Effect();
    effect.setParameter(&effect, param, normalised);
  }
};

} // namespace

TEST_F(ValueEntryField, EnumeratedParametersGetADropDownListOfTheirTexts)
{
  struct Row
  {
    ControlArea control;
    std::vector<std::string> texts;
    int selected; // the parameter's current value
  };
  const Row rows[] = {
      {kHpf, {"Off", "30 Hz", "50 Hz", "80 Hz", "160 Hz", "300 Hz"}, 0},
      {kLowShelfFreq, {"35 Hz", "60 Hz", "110 Hz", "220 Hz"}, 0},
      {kMid1Freq, {"150 Hz", "180 Hz", "240 Hz", "400 Hz", "820 Hz", "1200 Hz"}, 2},
      {kMid2Freq, {"220 Hz", "315 Hz", "640 Hz", "2500 Hz", "3150 Hz", "6000 Hz", "8000 Hz"}, 3},
      {kOversample, {"Off", "On"}, 0},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.texts.front());
    const HWND list = OpenOver(row.control);
    ASSERT_NE(list, nullptr);
    char className[32] = "";
    GetClassNameA(list, className, sizeof(className));
    EXPECT_EQ(lstrcmpiA(className, "ComboBox"), 0) << className;
    const LONG style = GetWindowLongA(list, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), LONG(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);

    // As wide as eight pixels a character of the longest text and 24 more,
    // tall enough for every text and one more when dropped down.
    size_t longest = 0;
    for (const std::string& text : row.texts) longest = std::max(longest, text.size());
    const int width = std::max(24, int(8 * longest) + 24);
    const int height = 36 * (int(row.texts.size()) + 1);
    const WindowPlace place = PlaceOf(list);
    EXPECT_EQ(place.inParent.x, Centre(row.control.left, row.control.right) - width / 2);
    EXPECT_EQ(place.inParent.y, Centre(row.control.top, row.control.bottom));
    EXPECT_EQ(place.width, width);
    const RECT dropped = DroppedRect(list);
    EXPECT_EQ(dropped.right - dropped.left, width);
    EXPECT_EQ(dropped.bottom - dropped.top, DroppedHeightOfAListMadeWith(session.Window(), height));

    ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), LRESULT(row.texts.size()));
    for (size_t i = 0; i < row.texts.size(); ++i)
    {
      char item[32] = "";
      SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
      EXPECT_EQ(item, row.texts[i]);
    }
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), row.selected);
    EXPECT_NE(GetFocus(), list);

    // A right press anywhere discards the field at the next tick and
    // reaches no control.
    session.ClickRight(kBackground.x, kBackground.y);
    Tick();
    EXPECT_EQ(Field(), nullptr);
    EXPECT_TRUE(session.Host().Calls().empty());
  }
}

TEST_F(ValueEntryField, AnOpenFieldStaysOnTheScreenWhateverThePanelRepaints)
{
  // The press and release that open it leave its knob to be repainted, and
  // a host change repaints a knob under it later on.
  for (const ControlArea& control : {kMid2Freq, kHpf, kOversample, kGain})
  {
    SCOPED_TRACE(control.param);
    const HWND field = OpenOver(control);
    ASSERT_NE(field, nullptr);
    for (int tick = 1; tick <= 6; ++tick)
    {
      if (tick == 4) SetHostValue(control.param, 0.8f);
      Tick(1);
      EXPECT_EQ(PixelsPaintedOver(session.Window(), field), 0) << "tick " << tick;
    }
    session.ClickRight(kBackground.x, kBackground.y);
    Tick();
    ASSERT_EQ(Field(), nullptr);
  }
}

TEST_F(ValueEntryField, ContinuousParametersGetACentredEditFieldWithTheirText)
{
  const HWND edit = OpenOver(kGain);
  ASSERT_NE(edit, nullptr);
  char className[32] = "";
  GetClassNameA(edit, className, sizeof(className));
  EXPECT_EQ(lstrcmpiA(className, "Edit"), 0) << className;
  const LONG style = GetWindowLongA(edit, GWL_STYLE);
  const LONG wanted = WS_CHILD | WS_VISIBLE | ES_CENTER | ES_MULTILINE;
  EXPECT_EQ(style & wanted, wanted);
  const WindowPlace place = PlaceOf(edit);
  EXPECT_EQ(place.inParent.x, Centre(kGain.left, kGain.right) - 18);
  EXPECT_EQ(place.inParent.y, Centre(kGain.top, kGain.bottom) - 8);
  EXPECT_EQ(place.width, 36);
  EXPECT_EQ(place.height, 16);
  EXPECT_EQ(TextOf(edit), "0");

  LOGFONTA font{};
  ASSERT_TRUE(GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0)),
                         sizeof(font), &font));
  EXPECT_EQ(font.lfHeight, 14);
  EXPECT_STREQ(font.lfFaceName, "Arial");
}

TEST_F(ValueEntryField, TypedTextCommitsOnTheNextTickAsAutomation)
{
  // The text's leading number, 0 when it has none, limited to the range.
  struct Row
  {
    ControlArea control;
    const char* text;
    double min, max, plain;
  };
  const Row rows[] = {
      {kGain, "7.5", -20, 10, 7.5},
      {kGain, "-50", -20, 10, -50},
      {kGain, "15", -20, 10, 15},
      {kGain, "abc", -20, 10, 0},
      {kLowShelfLevel, "12.25 dB", -20, 20, 12.25},
      {kLowShelfLevel, "", -20, 20, 0},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.text);
    // Away from every row's result, so that each commit is a change.
    SetHostValue(row.control.param, 0.1f);
    Tick();
    const HWND edit = OpenOver(row.control);
    ASSERT_NE(edit, nullptr);
    ClickInto(edit);
    SetWindowTextA(edit, row.text);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_NE(Field(), nullptr); // not before the tick
    Tick();
    EXPECT_EQ(Field(), nullptr);

    const double expected = Normalised(row.plain, row.min, row.max);
    ASSERT_EQ(session.Host().Count(audioMasterAutomate), 1);
    EXPECT_NEAR(session.LastAutomation(row.control.param), expected, kTolerance);
    EXPECT_EQ(session.Host().Count(audioMasterBeginEdit), 0);
    EXPECT_EQ(session.Host().Count(audioMasterEndEdit), 0);
    EXPECT_NEAR(session.Plug().GetParameter(row.control.param), expected, kTolerance);
  }
}

TEST_F(ValueEntryField, ACommittedValueIsDrawnOverTheWholeKnob)
{
  // A repaint elsewhere while the field waits unfocused serves the redraw
  // its opening asked for; then the repaint of the spot the closing field
  // uncovers must not count as the knob's redraw.
  const HWND edit = OpenOver(kGain);
  ASSERT_NE(edit, nullptr);
  SetHostValue(kMid1Level.param, 0.9f);
  Tick(4);
  const auto knobShown = [this]
  { return AreaOf(CaptureWindow(session.Window(), kPanelWidth, kPanelHeight), kGain); };
  const std::vector<uint32_t> before = knobShown();
  ClickInto(edit);
  SetWindowTextA(edit, "7.5");
  SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
  Tick(4);
  ASSERT_EQ(Field(), nullptr);
  const std::vector<uint32_t> shown = knobShown();
  InvalidateRect(session.Window(), nullptr, FALSE);
  UpdateWindow(session.Window());
  EXPECT_FALSE(shown == before);
  EXPECT_TRUE(shown == knobShown()) << "the knob is shown part old, part new";
}

TEST_F(ValueEntryField, CommittingTheCurrentValueSendsNothing)
{
  const HWND edit = OpenOver(kGain);
  ASSERT_NE(edit, nullptr);
  SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0); // its own text, "0"
  Tick();
  EXPECT_EQ(Field(), nullptr);
  EXPECT_EQ(session.Host().Count(audioMasterAutomate), 0);
}

TEST_F(ValueEntryField, APickFromTheListCommitsItsValue)
{
  // Confirmed with Enter or with a command notification of code 1; no pick
  // at all is a text of no value's, which commits the value 0.
  struct Row
  {
    ControlArea control;
    int pick;
    bool byCommand;
    float expected;
  };
  const Row rows[] = {{kMid2Freq, 5, false, 5.0f / 6.0f},
                      {kMid2Freq, 0, true, 0.0f},
                      {kMid1Freq, -1, false, 0.0f},
                      {kOversample, 1, true, 1.0f}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.pick);
    const HWND list = OpenOver(row.control);
    ASSERT_NE(list, nullptr);
    ClickInto(list);
    SendMessageA(list, CB_SETCURSEL, WPARAM(row.pick), 0);
    if (row.byCommand)
      SendMessageA(list, WM_COMMAND, MAKEWPARAM(kFieldID, 1), 0);
    else
      SendMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
    Tick(3);
    EXPECT_EQ(Field(), nullptr);
    ASSERT_GE(session.Host().Count(audioMasterAutomate), 1);
    // A stepped knob passes an outside change on once more when it draws it.
    for (const HostCall& call : session.Host().Calls(audioMasterAutomate))
    {
      EXPECT_EQ(call.index, row.control.param);
      EXPECT_NEAR(call.opt, row.expected, kTolerance);
    }
    EXPECT_NEAR(session.Plug().GetParameter(row.control.param), row.expected, kTolerance);
  }
}

TEST_F(ValueEntryField, AnItemClickedInTheDroppedListCommitsIt)
{
  const FrameInFront inFront;
  const HWND list = OpenOver(kMid2Freq);
  ASSERT_NE(list, nullptr);
  ClickOnScreen(CentreOnScreen(list));
  Tick(1);
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetComboBoxInfo(list, &info));
  ASSERT_TRUE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0)) << "the click drops the list down";
  EXPECT_NE(Field(), nullptr) << "dropping it down commits nothing";
  EXPECT_EQ(session.Host().Count(audioMasterAutomate), 0);

  RECT item{};
  ASSERT_NE(SendMessageA(info.hwndList, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&item)),
            LB_ERR);
  POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(info.hwndList, &at);
  ClickOnScreen(at);
  Tick(3);
  EXPECT_EQ(Field(), nullptr);
  ASSERT_GE(session.Host().Count(audioMasterAutomate), 1);
  EXPECT_NEAR(session.LastAutomation(kMid2Freq.param), 5.0 / 6.0, kTolerance); // "6000 Hz"
  EXPECT_NEAR(session.Plug().GetParameter(kMid2Freq.param), 5.0 / 6.0, kTolerance);
}

TEST_F(ValueEntryField, AnItemPickedWithTheKeysCommitsIt)
{
  const FrameInFront inFront;
  const HWND list = OpenOver(kMid2Freq);
  ASSERT_NE(list, nullptr);
  SetFocus(list);
  SetCursorPos(0, 0); // not over the list, where it would pick what it points at
  PressKey(VK_F4);
  Tick(1);
  ASSERT_TRUE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0)) << "F4 drops the list down";
  PressKey(VK_ESCAPE);
  Tick(3);
  EXPECT_FALSE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Field(), list) << "closing it without a pick commits nothing";
  EXPECT_EQ(session.Host().Count(audioMasterAutomate), 0);

  PressKey(VK_DOWN); // from "2500 Hz" to the next, "3150 Hz"
  Tick(3);
  EXPECT_EQ(Field(), nullptr);
  ASSERT_GE(session.Host().Count(audioMasterAutomate), 1);
  EXPECT_NEAR(session.LastAutomation(kMid2Freq.param), 4.0 / 6.0, kTolerance);
  EXPECT_NEAR(session.Plug().GetParameter(kMid2Freq.param), 4.0 / 6.0, kTolerance);
}

TEST_F(ValueEntryField, WhileTypingThePanelStaysStillAndOnlyARightPressReachesIt)
{
  const HWND edit = OpenOver(kGain);
  ASSERT_NE(edit, nullptr);
  ClickInto(edit);
  const auto knobShown = [this]
  { return AreaOf(CaptureWindow(session.Window(), kPanelWidth, kPanelHeight), kMid2Level); };
  const std::vector<uint32_t> before = knobShown();

  // Neither a host change is drawn nor a drag handled.
  SetHostValue(kMid2Level.param, 1.0f);
  session.PressLeft(kMid1Level.CentreX(), kMid1Level.CentreY());
  session.DragLeft(kMid1Level.CentreX(), kMid1Level.CentreY() - 20);
  session.ReleaseLeft(kMid1Level.CentreX(), kMid1Level.CentreY() - 20);
  Tick(3);
  EXPECT_TRUE(knobShown() == before);
  EXPECT_TRUE(session.Host().Calls().empty());

  session.ClickRight(kBackground.x, kBackground.y);
  Tick(3);
  EXPECT_EQ(Field(), nullptr);
  EXPECT_FALSE(knobShown() == before);
  EXPECT_TRUE(session.Host().Calls().empty());
}

TEST_F(ValueEntryField, LeavingTheFieldGivesThePanelBackAndKeepsTheField)
{
  const HWND edit = OpenOver(kGain);
  ASSERT_NE(edit, nullptr);
  ClickInto(edit);
  SendMessageA(edit, WM_KILLFOCUS, 0, 0);
  session.PressLeft(kMid1Level.CentreX(), kMid1Level.CentreY());
  session.DragLeft(kMid1Level.CentreX(), kMid1Level.CentreY() - 20);
  session.ReleaseLeft(kMid1Level.CentreX(), kMid1Level.CentreY() - 20);
  EXPECT_EQ(session.Host().Count(audioMasterAutomate), 1);
  Tick(3);
  EXPECT_EQ(Field(), edit);
}

TEST_F(ValueEntryField, AnOpenFieldShowsTheValueAfterARepaint)
{
  const HWND edit = OpenOver(kGain);
  ASSERT_NE(edit, nullptr);
  SetHostValue(kGain.param, 1.0f);
  Tick(3);
  EXPECT_EQ(TextOf(edit), "10.0");
}

TEST_F(ValueEntryField, ClosingTheWindowWithAFieldOpenLeavesTheEditorReadyForAnother)
{
  ASSERT_NE(OpenOver(kGain), nullptr);
  session.Close();
  ASSERT_NE(session.Open(HostFrame(0)), nullptr);
  Tick();
  EXPECT_NE(OpenOver(kMid2Freq), nullptr);
}

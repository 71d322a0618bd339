// The panel at other sizes in the editor's real X11 window: the size menu
// on the background, the host asked for the new size, the screen against
// the panel rendered off-screen at that scale, input at the scaled places;
// and the screen's Xft.dpi as the server's resource database gives it.
#include "editor/x11/X11Window.h"
#include "editor/x11/XftDpi.h"
#include "tests/support/PanelLayout.h"
#include "tests/support/x11/OffScreenPanel.h"
#include "tests/x11/X11EditorSession.h"

#include <X11/Xatom.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

class X11Scale : public X11EditorTest
{
protected:
  std::pair<int, int> WindowSize() const
  {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(host.Connection(), session.Editor(), &root, &x, &y, &width, &height, &border,
                 &depth);
    return {int(width), int(height)};
  }

  std::pair<int, int> EditorRect()
  {
    ERect* rect = nullptr;
    if (session.Plug().Dispatch(effEditGetRect, 0, 0, &rect) != 1 || !rect) return {0, 0};
    return {rect->right - rect->left, rect->bottom - rect->top};
  }

  // As a host does when the plug-in asks for a size: its window follows.
  void FitFrame()
  {
    const auto [width, height] = EditorRect();
    XResizeWindow(host.Connection(), host.Frame(), unsigned(width), unsigned(height));
    XSync(host.Connection(), False);
    session.IdleFor(2 * X11EditorSession::kTickMs);
  }

  // A right click on the background, then a click on a line of the menu.
  void PickSize(int line, int lineHeight)
  {
    session.Click(Button3, 5, 100);
    session.IdleFor(2 * X11EditorSession::kTickMs);
    session.Click(Button1, 10, 100 + line * lineHeight + lineHeight / 2);
    session.IdleFor(2 * X11EditorSession::kTickMs);
  }

  int Mismatches(int width, int height, const std::vector<uint32_t>& expected) const
  {
    const std::vector<uint32_t> shown = host.Capture(session.Editor(), 0, 0, width, height);
    if (shown.size() != expected.size()) return -1;
    int count = 0;
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i] != expected[i] && ++count <= 3)
        ADD_FAILURE() << "pixel " << i % width << "," << i / width << " is " << std::hex << shown[i]
                      << ", expected " << expected[i];
    return count;
  }
};

} // namespace

TEST_F(X11Scale, TheSizeMenuAsksTheHostForTheSizeAndTheWindowShowsThePanelAtIt)
{
  session.Host().ClearLog();
  // Lines of 15 window pixels at 1: "100%", "150%", "200%".
  PickSize(1, 15);
  const std::vector<HostCall> asked = session.Host().Calls(audioMasterSizeWindow);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].index, 996);
  EXPECT_EQ(asked[0].value, 322);
  EXPECT_EQ(EditorRect(), std::make_pair(996, 322));
  EXPECT_EQ(WindowSize(), std::make_pair(996, 322));
  FitFrame();
  EXPECT_EQ(Mismatches(996, 322, OffScreenPanel({}, 1.5)), 0);

  // The switch at its place at 1.5: a click there turns it on.
  session.Click(Button1, int(kOversample.CentreX() * 1.5), int(kOversample.CentreY() * 1.5));
  session.IdleFor(2 * X11EditorSession::kTickMs);
  EXPECT_EQ(session.Plug().GetParameter(kOversample.param), 1.0f);
  EXPECT_EQ(Mismatches(996, 322, OffScreenPanel({{kOversample.param, 1.0f}}, 1.5)), 0);

  // Back to 100%: the lines are 1.5 times as high now.
  PickSize(0, 22);
  EXPECT_EQ(session.Host().Calls(audioMasterSizeWindow).back().index, kPanelWidth);
  EXPECT_EQ(EditorRect(), std::make_pair(kPanelWidth, kPanelHeight));
  EXPECT_EQ(Mismatches(kPanelWidth, kPanelHeight, OffScreenPanel({{kOversample.param, 1.0f}})), 0);
}

TEST(XftDpi, ReadsTheValueOfItsOwnLine)
{
  const std::pair<const char*, double> cases[] = {
      {"Xft.dpi:\t144\n", 144.0},
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192.0},
      {"Xft.dpi: 120.5", 120.5},
      {"Xft.dpix:\t192\n", 0.0},
      {"xft.dpi:\t192\n", 0.0},
      {"Xft.dpi:\tlarge\n", 0.0},
      {"Xft.dpi:\n", 0.0},
      {"*background:\tgrey\n", 0.0},
      {"", 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(XftDpi(c.first, std::strlen(c.first)), c.second) << c.first;
}

// The root window's resource database as it was, put back when the test ends.
class SavedResources
{
public:
  explicit SavedResources(Display* d) : display(d), root(DefaultRootWindow(d))
  {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, XA_RESOURCE_MANAGER, 0, 1 << 16, False, XA_STRING, &type,
                           &format, &count, &left, &data) == Success &&
        data)
    {
      had = type == XA_STRING;
      saved.assign(reinterpret_cast<const char*>(data), count);
      XFree(data);
    }
  }
  ~SavedResources()
  {
    if (had)
      XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(saved.data()), int(saved.size()));
    else
      XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
    XSync(display, False);
  }
  SavedResources(const SavedResources&) = delete;
  SavedResources& operator=(const SavedResources&) = delete;

private:
  Display* display;
  Window root;
  bool had = false;
  std::string saved;
};

TEST(X11ScreenDpi, ComesFromTheRootWindowsResourceDatabase)
{
  X11Host host;
  ASSERT_TRUE(host.Usable());
  Display* display = host.Connection();
  const Window root = DefaultRootWindow(display);
  const SavedResources restore(display);
  const char resources[] = "Xft.antialias:\t1\nXft.dpi:\t144\n";
  XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources), int(sizeof resources - 1));
  XSync(display, False);
  X11Window window;
  ASSERT_TRUE(window.Open(xcb_window_t(host.Frame()), 64, 64));
  EXPECT_EQ(window.ScreenDpi(), 144.0);
  window.Close();
  XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
  XSync(display, False);
  ASSERT_TRUE(window.Open(xcb_window_t(host.Frame()), 64, 64));
  EXPECT_EQ(window.ScreenDpi(), 0.0);
}

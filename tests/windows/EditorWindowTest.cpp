// The editor's window as the host sees it: its class, shape, timer and life
// cycle, through the real orvel-eq.dll.
#include "tests/support/win32/EditorSession.h"
#include "tests/support/win32/HostWindow.h"
#include "tests/support/win32/MessageLoop.h"
#include "tests/support/PanelLayout.h"

#include <gtest/gtest.h>

namespace
{

bool ClassRegistered()
{
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  return GetClassInfoExA(EditorModule(), EditorSession::kEditorClass, &info) != 0;
}

} // namespace

TEST(EditorWindow, OneClassServesEveryOpenEditorUntilTheLastCloses)
{
  const HWND hostA = HostFrame(0);
  const HWND hostB = HostFrame(2);
  EditorSession first;
  EditorSession second;
  ASSERT_TRUE(first.Loaded()) << first.Error();
  ASSERT_TRUE(second.Loaded()) << second.Error();
  EXPECT_FALSE(ClassRegistered());

  ASSERT_NE(first.Open(hostA), nullptr);
  ASSERT_NE(second.Open(hostB), nullptr);
  EXPECT_NE(first.Window(), second.Window());
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetClassInfoExA(EditorModule(), EditorSession::kEditorClass, &info));
  EXPECT_EQ(info.style, UINT(CS_DBLCLKS));
  EXPECT_EQ(info.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(info.hbrBackground, nullptr);
  EXPECT_EQ(info.hIcon, nullptr);
  EXPECT_EQ(info.lpszMenuName, nullptr);
  EXPECT_EQ(GetClassLongPtrA(first.Window(), GCW_ATOM),
            GetClassLongPtrA(second.Window(), GCW_ATOM));

  first.Close();
  EXPECT_TRUE(ClassRegistered());
  EXPECT_FALSE(IsWindow(ChildOfClass(hostA, EditorSession::kEditorClass)));
  second.Close();
  EXPECT_FALSE(ClassRegistered());
}

TEST(EditorWindow, IsAVisibleChildOfThePanelsSizeNamedIPlug)
{
  const HWND host = HostFrame(0);
  EditorSession session;
  ASSERT_TRUE(session.Loaded()) << session.Error();
  const HWND editor = session.Open(host);
  ASSERT_NE(editor, nullptr);

  char name[32] = "";
  GetWindowTextA(editor, name, sizeof(name));
  EXPECT_STREQ(name, "IPlug");
  EXPECT_EQ(GetWindowLongA(editor, GWL_STYLE), LONG(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN));
  EXPECT_EQ(GetWindowLongA(editor, GWL_EXSTYLE), 0);
  EXPECT_EQ(GetParent(editor), host);
  EXPECT_NE(GetWindowLongPtrA(editor, GWLP_USERDATA), 0);
  const WindowPlace place = PlaceOf(editor);
  EXPECT_EQ(place.inParent.x, 0);
  EXPECT_EQ(place.inParent.y, 0);
  EXPECT_EQ(place.width, kPanelWidth);
  EXPECT_EQ(place.height, kPanelHeight);
}

TEST(EditorWindow, TicksOnTimer2AboutThirtyTimesASecond)
{
  const HWND host = HostFrame(0);
  EditorSession session;
  ASSERT_TRUE(session.Loaded()) << session.Error();
  const HWND editor = session.Open(host);
  ASSERT_NE(editor, nullptr);
  const DWORD start = GetTickCount();
  ASSERT_EQ(RunTicks(editor, 10, 3000), 10);
  const DWORD elapsed = GetTickCount() - start;
  // Ten periods of 33 ms, the first one already begun at creation; a loaded
  // machine may be late, never early.
  EXPECT_GE(elapsed, 250u);
  EXPECT_LE(elapsed, 2000u);
}

TEST(EditorWindow, ReopeningRecreatesTheWindowWhereItStood)
{
  const HWND hostA = HostFrame(0);
  const HWND hostB = HostFrame(1);
  EditorSession session;
  ASSERT_TRUE(session.Loaded()) << session.Error();
  const HWND first = session.Open(hostA);
  ASSERT_NE(first, nullptr);
  SetWindowPos(first, nullptr, 10, 20, 600, 200, SWP_NOZORDER | SWP_NOACTIVATE);

  // Under the same parent: the same place in its client area, the same size.
  const HWND second = session.Open(hostA);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(FindWindowExA(hostA, nullptr, EditorSession::kEditorClass, nullptr), second);
  EXPECT_EQ(FindWindowExA(hostA, second, EditorSession::kEditorClass, nullptr), nullptr);
  WindowPlace place = PlaceOf(second);
  EXPECT_EQ(place.inParent.x, 10);
  EXPECT_EQ(place.inParent.y, 20);
  EXPECT_EQ(place.width, 600);
  EXPECT_EQ(place.height, 200);

  // Under a new parent: where the old window stood on the screen.
  const RECT before = place.screen;
  const HWND third = session.Open(hostB);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(ChildOfClass(hostA, EditorSession::kEditorClass), nullptr);
  place = PlaceOf(third);
  EXPECT_EQ(place.screen.left, before.left);
  EXPECT_EQ(place.screen.top, before.top);
  EXPECT_EQ(place.width, 600);
  EXPECT_EQ(place.height, 200);
  EXPECT_TRUE(ClassRegistered());
  session.Close();
  EXPECT_FALSE(ClassRegistered());
}

TEST(EditorWindow, CloseMessageClosesTheWindowAndTheHostMayOpenItAgain)
{
  const HWND host = HostFrame(0);
  EditorSession session;
  ASSERT_TRUE(session.Loaded()) << session.Error();
  const HWND editor = session.Open(host);
  ASSERT_NE(editor, nullptr);
  SendMessageA(editor, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_FALSE(ClassRegistered());
  // The host's own close afterwards finds nothing left to close.
  EXPECT_EQ(session.Plug().Dispatch(effEditClose), 1);
  ASSERT_NE(session.Open(host), nullptr);
  EXPECT_EQ(RunTicks(session.Window(), 1), 1);
}

TEST(EditorWindow, FailingToOpenWithoutAParentLeavesNoClassBehind)
{
  EditorSession session;
  ASSERT_TRUE(session.Loaded()) << session.Error();
  EXPECT_EQ(session.Plug().Dispatch(effEditOpen, 0, 0, nullptr), 0);
  EXPECT_FALSE(ClassRegistered());
}

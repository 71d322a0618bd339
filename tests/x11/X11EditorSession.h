#pragma once

// GoogleTest before Xlib, whose macros (None, Bool) would rename its types.
#include <gtest/gtest.h>

#include "host/VstPlugin.h"
#include "tests/x11/X11Host.h"

#include <memory>
#include <string>

// One instance of the real orvel-eq.so, loaded and opened as a host does,
// whose editor the test opens inside the host's frame and drives with real
// input and the host's idle calls.
class X11EditorSession
{
public:
  static constexpr const char* kModulePath = "./orvel-eq.so";
  // More than one redraw tick of 33 ms.
  static constexpr int kTickMs = 40;

  explicit X11EditorSession(const X11Host& host);
  ~X11EditorSession();
  X11EditorSession(const X11EditorSession&) = delete;
  X11EditorSession& operator=(const X11EditorSession&) = delete;

  bool Loaded() const { return plug != nullptr; }
  const std::string& Error() const { return error; }
  VstPlugin& Plug() { return *plug; }
  HostContext& Host() { return plug->Host(); }

  // effEditOpen in the host's frame; the editor's window, or 0.
  Window Open();
  void Close();
  Window Editor() const { return editor; }

  // effEditIdle every 2 ms for the time.
  void IdleFor(int ms);
  // The first redraw ticks after an open take the exposure of the mapping,
  // and the stepped knobs settle.
  void Settle() { IdleFor(3 * kTickMs); }

  // Real input at points of the editor's window.
  void MoveTo(int x, int y) const { host.MoveTo(editor, x, y); }
  void Press(unsigned button, int x, int y) const;
  void Release(unsigned button) const { host.Button(button, false); }
  void Click(unsigned button, int x, int y) const;

private:
  const X11Host& host;
  std::string error;
  std::unique_ptr<VstPlugin> plug;
  Window editor = 0;
};

// For each test, a host frame of its own and a fresh instance whose editor
// is open in it and has painted the panel.
class X11EditorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(host.Usable()) << "no X display";
    ASSERT_TRUE(session.Loaded()) << session.Error();
    ASSERT_NE(session.Open(), 0u);
    session.Settle();
  }

  X11Host host;
  X11EditorSession session{host};
};

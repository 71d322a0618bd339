#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

// A connection to the display; under load a server can refuse new
// connections for a moment, so a few attempts are made. None without one.
Display* ConnectToDisplay();

// The host's side of the screen: a connection of its own, a top-level window
// for the editor to live in, real input through XTest and what the screen
// shows through XGetImage.
class X11Host
{
public:
  static constexpr int kFrameWidth = 800;
  static constexpr int kFrameHeight = 320;

  X11Host();
  ~X11Host();
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;

  bool Usable() const { return display != nullptr && frame != 0; }
  Display* Connection() const { return display; }
  Window Frame() const { return frame; }
  // Destroys the frame with every window in it, as a host closing its
  // window does.
  void DestroyFrame();
  // Another top-level window like the frame, mapped on top of the others;
  // it goes with the connection.
  Window NewFrame() const;
  // The one child of the window, or 0 when it has none or several.
  Window OnlyChild(Window parent) const;

  // The window's pixels as (A << 24) | (R << 16) | (G << 8) | B words with
  // alpha 255, rows from the top.
  std::vector<uint32_t> Capture(Window window, int x, int y, int width, int height) const;
  // Every window on the screen, at any depth.
  int WindowCount() const;

  // Real input, through the server: pointer moves to a point of a window,
  // buttons and keys go down and up; each waits for the server.
  void MoveTo(Window window, int x, int y) const;
  void Button(unsigned button, bool down) const;
  void Click(unsigned button) const;
  void Key(unsigned long keysym, bool down) const;
  void Tap(unsigned long keysym) const;
  // Printable ASCII that needs no shift on the server's default keyboard.
  void Type(const char* text) const;

private:
  Display* display = nullptr;
  Window frame = 0;
};

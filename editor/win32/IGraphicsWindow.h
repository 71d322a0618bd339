#pragma once

#include "editor/IGraphicsLice.h"
#include "editor/win32/ValueEntry.h"

#include <windows.h>

#include <memory>

// The Windows editor: a child window inside the host's window that shows the
// back buffer, a redraw timer that repaints what changed, and the translation
// of mouse and key messages into the core's routing. A right press on a
// control opens the value entry field over it. Unless a scale was given, the
// panel is drawn at the scale of the window's dots per inch, and follows it
// to a screen of another.
class IGraphicsWindow : public IGraphicsLice
{
public:
  static constexpr UINT_PTR kRedrawTimer = 2;

  // The module is the library whose resources, window class and windows the
  // editor uses; none stands for the program itself.
  IGraphicsWindow(IPlugBase& owner, int panelWidth, int panelHeight, int framesPerSecond,
                  void* module);
  ~IGraphicsWindow() override;

  bool PresentToWindow(const IRect& area) override;
  bool RenderText(const ITextStyle& style, const char* text, const IRect& area) override;
  // The core's resize, then the back buffer and an open window (with its
  // parents) follow the change in size.
  void ResizeEditor(int newWidth, int newHeight) override;
  bool HasWindow() override;
  void PromptForValue(IControl* control, IParameter* param) override;
  void HostFolder(DynString& folder) override;
  void PluginFolder(DynString& folder) override;
  void AskForFile(DynString& path, FileAction action, const char* startFolder,
                  const char* extensions) override;
  bool AskForColour(IColourARGB& colour, const char* prompt) override;
  bool OpenWebPage(const char* address, const char* title, const char* confirmText,
                   const char* failureText) override;
  // A second open recreates the window under the new parent where the old
  // one stood, with its size.
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  void* WindowHandle() override;
  bool HasWindowLayer() const override { return true; }

protected:
  // The back buffer and an open window (with its parents) take the new size.
  void ApplyContentScale(int oldWidth, int oldHeight) override;

private:
  // The window, and the parents that follow a child's size, grow by the
  // change from the old size.
  void FollowSize(int oldWidth, int oldHeight);
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandlePointer(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void TimerTick();
  void Hover(int x, int y);
  void Wheel(WPARAM wParam, LPARAM lParam);
  void Key(WPARAM virtualKey);
  HWND CreateEditorWindow(HWND parent, const RECT& placement);
  void ReleaseFont();
  HINSTANCE Instance() const { return static_cast<HINSTANCE>(Module()); }

  bool fontReady = false;
  IColourARGB textColour{255, 0, 0, 0};
  HWND window = nullptr;
  // Whether the system has been asked to tell when the pointer leaves.
  bool trackingLeave = false;
  ValueEntry entry;
  std::unique_ptr<COLORREF[]> customColours;
  // The text font stays selected into the back buffer's device context.
  HFONT font = nullptr;
  HGDIOBJ previousFont = nullptr;

  // Editor windows open in the process, across every plug-in instance; the
  // window class lives while there is one.
  static int openWindowCount;
};

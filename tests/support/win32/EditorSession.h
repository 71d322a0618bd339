#pragma once

#include "host/VstPlugin.h"

#include <windows.h>

#include <memory>
#include <string>

// One instance of the real orvel-eq.dll, loaded and opened as a host does,
// whose editor the test opens inside a window of its own and drives with
// window messages.
class EditorSession
{
public:
  static constexpr const char* kModulePath = ".\\orvel-eq.dll";
  static constexpr const char* kEditorClass = "IPlugWndClass";

  EditorSession();
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  bool Loaded() const { return plug != nullptr; }
  const std::string& Error() const { return error; }
  VstPlugin& Plug() { return *plug; }
  HostContext& Host() { return plug->Host(); }

  // effEditOpen under the parent; the editor's window among the parent's
  // children, or none.
  HWND Open(HWND parent);
  void Close();
  HWND Window() const { return window; }

  // Mouse messages to the editor's window, at client coordinates, with the
  // MK_ flags of the buttons held and any extra keys.
  void PressLeft(int x, int y, WPARAM keys = 0) const;
  void DragLeft(int x, int y, WPARAM keys = 0) const;
  void ReleaseLeft(int x, int y, WPARAM keys = 0) const;
  void DoubleClickLeft(int x, int y) const;
  void ClickRight(int x, int y) const;
  // A wheel turn; the message carries the point in screen coordinates.
  void Wheel(int x, int y, int delta, WPARAM keys = 0) const;

  // The last automation the host received for the parameter, or -1 when none.
  float LastAutomation(int paramIndex);

private:
  void Send(UINT message, WPARAM wParam, int x, int y) const;

  std::string error;
  std::unique_ptr<VstPlugin> plug;
  HWND parent = nullptr;
  HWND window = nullptr;
};

// effEditOpen under the parent; the editor's window among the parent's
// children, or none.
HWND OpenEditor(VstPlugin& plug, HWND parent);

// The DLL that registers the editor's window class.
HMODULE EditorModule();

#include "tests/support/win32/EditorSession.h"

EditorSession::EditorSession() : plug(VstPlugin::Load(kModulePath, error))
{
  if (plug) plug->Open();
}

EditorSession::~EditorSession()
{
  if (window) Close();
}

HWND EditorSession::Open(HWND newParent)
{
  window = OpenEditor(*plug, newParent);
  if (window) parent = newParent;
  return window;
}

void EditorSession::Close()
{
  plug->Dispatch(effEditClose);
  window = nullptr;
}

void EditorSession::Send(UINT message, WPARAM wParam, int x, int y) const
{
  SendMessageA(window, message, wParam, MAKELPARAM(x, y));
}

void EditorSession::PressLeft(int x, int y, WPARAM keys) const
{
  Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, x, y);
}

void EditorSession::DragLeft(int x, int y, WPARAM keys) const
{
  Send(WM_MOUSEMOVE, MK_LBUTTON | keys, x, y);
}

void EditorSession::ReleaseLeft(int x, int y, WPARAM keys) const
{
  Send(WM_LBUTTONUP, keys, x, y);
}

// As the system delivers it: press, release, double click, release.
void EditorSession::DoubleClickLeft(int x, int y) const
{
  Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
  Send(WM_LBUTTONUP, 0, x, y);
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
  Send(WM_LBUTTONUP, 0, x, y);
}

void EditorSession::ClickRight(int x, int y) const
{
  Send(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
  Send(WM_RBUTTONUP, 0, x, y);
}

void EditorSession::Wheel(int x, int y, int delta, WPARAM keys) const
{
  POINT onScreen{x, y};
  ClientToScreen(window, &onScreen);
  SendMessageA(window, WM_MOUSEWHEEL,
               MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(delta))),
               MAKELPARAM(onScreen.x, onScreen.y));
}

float EditorSession::LastAutomation(int paramIndex)
{
  float last = -1.0f;
  for (const HostCall& call : Host().Calls(audioMasterAutomate))
    if (call.index == paramIndex) last = call.opt;
  return last;
}

HWND OpenEditor(VstPlugin& plug, HWND parent)
{
  if (plug.Dispatch(effEditOpen, 0, 0, parent) != 1) return nullptr;
  return FindWindowExA(parent, nullptr, EditorSession::kEditorClass, nullptr);
}

HMODULE EditorModule()
{
  return GetModuleHandleA("orvel-eq.dll");
}

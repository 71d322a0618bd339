#include "editor/win32/WindowsServices.h"

#include <commdlg.h>
#include <shellapi.h>
#include <wininet.h>

#include <cstring>

namespace
{

constexpr DWORD kModuleNameLength = 256;

// The colour prompt has no title of its own: its hook sets the prompt text.
UINT_PTR CALLBACK TitleHook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
  if (message == WM_INITDIALOG)
  {
    const auto* choice = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    if (choice->lCustData) SetWindowTextA(dialog, reinterpret_cast<const char*>(choice->lCustData));
  }
  return 0;
}

} // namespace

void ModuleFolder(HMODULE module, DynString& folder)
{
  char path[kModuleNameLength + 1] = "";
  GetModuleFileNameA(module, path, kModuleNameLength);
  if (char* lastSeparator = std::strrchr(path, '\\')) lastSeparator[1] = '\0';
  folder.Set(path);
}

void PromptForFile(HWND owner, DynString& path, FileAction action, const char* startFolder)
{
  char chosen[MAX_PATH] = "";
  OPENFILENAMEA request{};
  request.lStructSize = sizeof(request);
  request.hwndOwner = owner;
  request.lpstrFile = chosen;
  request.nMaxFile = MAX_PATH;
  request.lpstrInitialDir = startFolder && *startFolder ? startFolder : nullptr;
  bool accepted;
  if (action == FileSave)
  {
    request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    accepted = GetSaveFileNameA(&request);
  }
  else
  {
    request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    accepted = GetOpenFileNameA(&request);
  }
  path.Set(accepted ? chosen : "");
}

bool PromptForColour(HWND owner, IColourARGB& colour, const char* prompt, COLORREF* customColours)
{
  CHOOSECOLORA request{};
  request.lStructSize = sizeof(request);
  request.hwndOwner = owner;
  request.rgbResult = RGB(colour.R, colour.G, colour.B);
  request.lpCustColors = customColours;
  request.Flags = CC_FULLOPEN | CC_RGBINIT | CC_ENABLEHOOK;
  request.lCustData = reinterpret_cast<LPARAM>(prompt);
  request.lpfnHook = &TitleHook;
  if (!ChooseColorA(&request)) return false;
  colour.R = GetRValue(request.rgbResult);
  colour.G = GetGValue(request.rgbResult);
  colour.B = GetBValue(request.rgbResult);
  return true;
}

bool OpenAddress(HWND owner, const char* address, const char* title, const char* confirmText,
                 const char* failureText)
{
  if (confirmText && MessageBoxA(owner, confirmText, title, MB_YESNO) != IDYES) return false;
  DWORD connection = 0;
  if (InternetGetConnectedState(&connection, 0))
  {
    // The shell reports success with a value above 32.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(owner, "open", address, nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
  }
  if (failureText) MessageBoxA(owner, failureText, title, MB_OK);
  return false;
}

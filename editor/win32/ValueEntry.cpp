#include "editor/win32/ValueEntry.h"

#include "editor/EntryText.h"
#include "editor/IControl.h"
#include "core/IParameter.h"

#include <cstring>

namespace
{

constexpr int kFieldID = 99;
constexpr int kFontHeight = 14;
constexpr int kEditWidth = 36;
constexpr int kEditHeight = 16;
constexpr int kListItemHeight = 36;
constexpr int kTextRead = 32; // 31 characters and the NUL

HWND CreateField(const char* className, const char* text, DWORD style, int left, int top, int width,
                 int height, HWND parent, HINSTANCE module)
{
  return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, left, top, width,
                         height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFieldID)),
                         module, nullptr);
}

} // namespace

ValueEntry::~ValueEntry()
{
  Close();
}

void ValueEntry::Open(HWND editorWindow, HINSTANCE module, IControl* control, const IRect& area,
                      IParameter* param)
{
  if (!control || !param || IsOpen()) return;
  const int cx = static_cast<int>(static_cast<float>(area.L + area.R) * 0.5f);
  const int cy = static_cast<int>(static_cast<float>(area.T + area.B) * 0.5f);
  char current[IParameter::kTextSize];
  param->FormatDisplay(param->Value(), false, current);

  const HWND field = param->DisplayTextCount() > 0
                         ? CreateList(editorWindow, module, *param, cx, cy, current)
                         : CreateEdit(editorWindow, module, cx, cy, current);
  if (!field) return;
  // Known before the procedure is replaced, so that the field's own messages
  // from here on reach its own procedure.
  entryWindow = field;
  SetWindowLongPtrA(field, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  entryFieldProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ValueEntry::EntryProc)));
  font = CreateFontA(kFontHeight, 0, 0, 0, 0, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Arial");
  SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  entryControl = control;
  entryParam = param;
}

// A drop-down list of every value's text, wide enough for the longest and
// tall enough to show them all when it opens.
HWND ValueEntry::CreateList(HWND parent, HINSTANCE module, const IParameter& param, int cx, int cy,
                            const char* current)
{
  const int count = param.DisplayTextCount();
  const int width = EntryListWidth(param);
  const HWND list = CreateField("COMBOBOX", nullptr, CBS_DROPDOWNLIST, cx - width / 2, cy, width,
                                kListItemHeight * (count + 1), parent, module);
  if (!list) return nullptr;
  int selected = -1;
  for (int v = 0; v < count; ++v)
  {
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EntryListText(param, v)));
    if (std::strcmp(EntryListText(param, v), current) == 0) selected = v;
  }
  SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  return list;
}

HWND ValueEntry::CreateEdit(HWND parent, HINSTANCE module, int cx, int cy, const char* current)
{
  return CreateField("EDIT", current, ES_CENTER | ES_MULTILINE, cx - kEditWidth / 2,
                     cy - kEditHeight / 2, kEditWidth, kEditHeight, parent, module);
}

void ValueEntry::Close()
{
  entryState = EntryIdle;
  if (!entryWindow) return;
  // The field's own procedure sees its last messages.
  SetWindowLongPtrA(entryWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entryFieldProc));
  DestroyWindow(entryWindow);
  DeleteObject(font);
  entryWindow = nullptr;
  entryControl = nullptr;
  entryParam = nullptr;
  entryFieldProc = nullptr;
  font = nullptr;
}

void ValueEntry::ShowCurrentValue()
{
  char text[IParameter::kTextSize];
  entryParam->FormatDisplay(entryParam->Value(), false, text);
  SetWindowTextA(entryWindow, text);
}

// Delivered like a change made with the mouse, so the host records it as
// automation; no edit gesture brackets it.
void ValueEntry::Commit()
{
  char text[kTextRead] = "";
  GetWindowTextA(entryWindow, text, kTextRead);
  ApplyEntryText(*entryControl, *entryParam, text);
}

LRESULT CALLBACK ValueEntry::EntryProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
  auto* entry = reinterpret_cast<ValueEntry*>(GetWindowLongPtrA(field, GWLP_USERDATA));
  if (!entry || entry->entryWindow != field) return DefWindowProcA(field, message, wParam, lParam);
  return entry->HandleMessage(message, wParam, lParam);
}

LRESULT ValueEntry::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message)
  {
    case WM_SETFOCUS: entryState = EntryTyping; break;
    case WM_KILLFOCUS: entryState = EntryIdle; break;
    case WM_KEYDOWN:
      if (wParam != VK_RETURN) break;
      entryState = EntryCommit;
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) != 1) break;
      entryState = EntryCommit;
      return 0;
    default: break;
  }
  return CallWindowProcA(entryFieldProc, entryWindow, message, wParam, lParam);
}

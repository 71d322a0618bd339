#pragma once

#include "core/IRect.h"
#include "editor/EntryRequests.h"

#include <windows.h>

class IControl;
class IParameter;

// The small child window over a control in which a value of its parameter is
// picked from a list (an enumerated parameter) or typed (a continuous one).
// Its requests are carried out on the editor's redraw tick, never inside the
// message that caused them.
class ValueEntry : public EntryRequests
{
public:
  ValueEntry() = default;
  ~ValueEntry() override;

  // Opens the field as a child of the editor's window, centred on the
  // control, whose area in the window's pixels is given. Refused when either
  // is missing or a field is open already.
  void Open(HWND editorWindow, HINSTANCE module, IControl* control, const IRect& controlArea,
            IParameter* param);
  bool IsOpen() const override { return entryWindow != nullptr; }
  HWND Window() const { return entryWindow; }
  void Close() override;

private:
  static LRESULT CALLBACK EntryProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  static HWND CreateList(HWND parent, HINSTANCE module, const IParameter& param, int cx, int cy,
                         const char* current);
  static HWND CreateEdit(HWND parent, HINSTANCE module, int cx, int cy, const char* current);
  void ShowCurrentValue() override;
  void Commit() override;

  HWND entryWindow = nullptr;
  IControl* entryControl = nullptr;
  IParameter* entryParam = nullptr;
  WNDPROC entryFieldProc = nullptr;
  // The field's font lives exactly as long as the field.
  HFONT font = nullptr;
};

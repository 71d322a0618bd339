#pragma once

#include <windows.h>

#include <cstdint>

class IControl;
class IParameter;

// What the entry field asks of the next redraw tick.
enum EntryState : int32_t
{
  EntryIdle = 0,
  EntryTyping = 1,  // the field has the keyboard focus
  EntryRefresh = 2, // show the parameter's current text
  EntryDiscard = 3, // close without applying
  EntryCommit = 4   // apply the text, then close
};

// The small child window over a control in which a value of its parameter is
// picked from a list (an enumerated parameter) or typed (a continuous one).
// Its requests are carried out on the editor's redraw tick, never inside the
// message that caused them.
class ValueEntry
{
public:
  ValueEntry() = default;
  ~ValueEntry();
  ValueEntry(const ValueEntry&) = delete;
  ValueEntry& operator=(const ValueEntry&) = delete;

  // Opens the field as a child of the editor's window, centred on the
  // control. Refused when either is missing or a field is open already.
  void Open(HWND editorWindow, HINSTANCE module, IControl* control, IParameter* param);
  bool IsOpen() const { return entryWindow != nullptr; }
  // While typing, the editor leaves every message but a right press alone.
  bool IsTyping() const { return IsOpen() && entryState == EntryTyping; }
  HWND Window() const { return entryWindow; }

  void RequestDiscard();
  // After the panel was repainted: the value shown may be stale.
  void RequestRefresh();
  // Carries out a pending request; true when there was one, and the tick
  // then draws nothing.
  bool ServeRequest();
  // Destroys the field at once without applying it; nothing when none is open.
  void Close();

private:
  static LRESULT CALLBACK EntryProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  static HWND CreateList(HWND parent, HINSTANCE module, const IParameter& param, int cx, int cy,
                         const char* current);
  static HWND CreateEdit(HWND parent, HINSTANCE module, int cx, int cy, const char* current);
  void ShowCurrentValue();
  void Commit();

  HWND entryWindow = nullptr;
  IControl* entryControl = nullptr;
  IParameter* entryParam = nullptr;
  WNDPROC entryFieldProc = nullptr;
  EntryState entryState = EntryIdle;
  // The field's font lives exactly as long as the field.
  HFONT font = nullptr;
};

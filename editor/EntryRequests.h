#pragma once

#include "editor/EntryState.h"

// The requests an open value entry field leaves for the editor's next redraw
// tick, and how the tick carries them out: never inside the event that
// caused them. The window layers supply the field itself.
class EntryRequests
{
public:
  EntryRequests() = default;
  virtual ~EntryRequests() = default;
  EntryRequests(const EntryRequests&) = delete;
  EntryRequests& operator=(const EntryRequests&) = delete;

  virtual bool IsOpen() const = 0;
  // While the field has the keyboard focus the panel stays still.
  bool IsTyping() const { return IsOpen() && entryState == EntryTyping; }
  void RequestDiscard();
  // After the panel was repainted: the value shown may be stale.
  void RequestRefresh();
  // Carries out a pending request; true when there was one, and the tick
  // then draws nothing.
  bool ServeRequest();
  // Destroys the field at once without applying it; nothing when none is open.
  virtual void Close() = 0;

protected:
  // Puts the parameter's current display text into the field.
  virtual void ShowCurrentValue() = 0;
  // Applies the field's text to its control.
  virtual void Commit() = 0;

  EntryState entryState = EntryIdle;
};

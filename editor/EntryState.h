#pragma once

#include <cstdint>

// What an open value entry field asks of the editor's next redraw tick.
enum EntryState : int32_t
{
  EntryIdle = 0,
  EntryTyping = 1,  // the field has the keyboard focus
  EntryRefresh = 2, // show the parameter's current text
  EntryDiscard = 3, // close without applying
  EntryCommit = 4   // apply the text, then close
};

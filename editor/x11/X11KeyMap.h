#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

// The server's keyboard mapping, read on the editor's own connection: the
// key symbols of the first group of every key code, as the core protocol
// rules choose between them.
class X11KeyMap
{
public:
  // Reads the mapping anew, at open and when the server says it changed.
  void Load(xcb_connection_t* connection);
  // The key's first symbol, whatever the modifiers; 0 for none.
  uint32_t Plain(xcb_keycode_t key) const;
  // The symbol that the modifier state selects: shift, or caps lock on a
  // letter, gives the second; with num lock a keypad key gives its digit.
  uint32_t Typed(xcb_keycode_t key, uint16_t state) const;

private:
  uint32_t At(xcb_keycode_t key, int column) const;

  std::vector<uint32_t> symbols;
  int firstKey = 0;
  int perKey = 0;
};

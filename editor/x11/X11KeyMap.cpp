#include "editor/x11/X11KeyMap.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace
{

constexpr uint32_t kNoSymbol = 0;
// Num lock sits on the second modifier on every common keyboard map.
constexpr uint16_t kNumLock = XCB_MOD_MASK_2;

bool IsLowerLetter(uint32_t symbol)
{
  return symbol >= XK_a && symbol <= XK_z;
}

bool IsKeypad(uint32_t symbol)
{
  return symbol >= XK_KP_Space && symbol <= XK_KP_Equal;
}

} // namespace

void X11KeyMap::Load(xcb_connection_t* connection)
{
  symbols.clear();
  perKey = 0;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (!setup) return;
  firstKey = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
      connection,
      xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
      nullptr);
  if (!reply) return;
  const xcb_keysym_t* first = xcb_get_keyboard_mapping_keysyms(reply);
  symbols.assign(first, first + xcb_get_keyboard_mapping_keysyms_length(reply));
  perKey = reply->keysyms_per_keycode;
  std::free(reply);
}

uint32_t X11KeyMap::At(xcb_keycode_t key, int column) const
{
  const size_t index = size_t(key - firstKey) * size_t(perKey) + size_t(column);
  if (key < firstKey || column >= perKey || index >= symbols.size()) return kNoSymbol;
  return symbols[index];
}

uint32_t X11KeyMap::Plain(xcb_keycode_t key) const
{
  return At(key, 0);
}

// A key that lists one symbol has it in both places, a letter in its two
// cases.
uint32_t X11KeyMap::Typed(xcb_keycode_t key, uint16_t state) const
{
  const uint32_t plain = At(key, 0);
  uint32_t shifted = At(key, 1);
  if (shifted == kNoSymbol) shifted = IsLowerLetter(plain) ? plain - XK_a + XK_A : plain;
  const bool shift = (state & XCB_MOD_MASK_SHIFT) != 0;
  if (IsKeypad(shifted) && (state & kNumLock)) return shift ? plain : shifted;
  const bool capsLock = (state & XCB_MOD_MASK_LOCK) && IsLowerLetter(plain);
  return shift != capsLock ? shifted : plain;
}

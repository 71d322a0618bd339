#include "editor/x11/X11ValueEntry.h"

#include "core/IParameter.h"
#include "editor/EntryText.h"
#include "editor/IControl.h"
#include "editor/kit/KitDraw.h"
#include "editor/x11/X11Window.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstring>

namespace
{

constexpr uint32_t kFieldEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                                  XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 15;
constexpr int kTextFieldWidth = 56;
constexpr int kTextFieldHeight = 18;
constexpr int kTextLength = 31;
constexpr int kListTextInset = 4;
constexpr uint32_t kBorder = 0xFF6E7277;
constexpr uint32_t kPaper = 0xFFFFFFFF;
constexpr uint32_t kHighlight = 0xFFA9CCF2;
constexpr uint32_t kCaret = 0xFF141414;
const KitBlend kOpaque{1.0f, CombineCopy, false};
const KitBlend kInk{1.0f, CombineCopy, true};

int Clamp(int v, int low, int high)
{
  return std::max(low, std::min(v, high));
}

int TextWidth(const char* text)
{
  return kGlyphWidth * static_cast<int>(std::strlen(text));
}

// The printable ASCII character the key symbol types, or 0. Latin-1 symbols
// are their characters; the keypad's digits and signs type theirs.
char TypedCharacter(uint32_t symbol)
{
  if (symbol >= ' ' && symbol <= '~') return static_cast<char>(symbol);
  if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return static_cast<char>('0' + (symbol - XK_KP_0));
  switch (symbol)
  {
    case XK_KP_Decimal: return '.';
    case XK_KP_Subtract: return '-';
    case XK_KP_Add: return '+';
    default: return 0;
  }
}

} // namespace

X11ValueEntry::~X11ValueEntry()
{
  Close();
}

bool X11ValueEntry::IsList() const
{
  return entryParam->DisplayTextCount() > 0;
}

int X11ValueEntry::ValueCount() const
{
  return entryParam->DisplayTextCount();
}

void X11ValueEntry::Open(X11Window& editorWindow, const IBitmapStrip& font, IControl* control,
                         const IRect& controlArea, IParameter* param, const IRect& bounds)
{
  if (!control || !param || IsOpen() || !editorWindow.IsOpen()) return;
  entryParam = param;
  place = PlaceFor(controlArea, bounds);
  if (!canvas.Resize(place.Width(), place.Height()))
  {
    entryParam = nullptr;
    return;
  }
  window = &editorWindow;
  entryControl = control;
  glyphs = font;
  ShowCurrentValue();
  allSelected = true;
  field = window->CreateChild(place, kFieldEvents);
  xcb_connection_t* connection = window->Connection();
  const uint32_t onTop = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(connection, field, XCB_CONFIG_WINDOW_STACK_MODE, &onTop);
  xcb_map_window(connection, field);
  // Refused by the server while the host keeps its window unmapped; the
  // field then waits for a click.
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, field, XCB_CURRENT_TIME);
  entryState = EntryIdle;
}

// Around the centre of the control as on Windows, moved only as far as it
// takes to keep the whole field inside the editor.
IRect X11ValueEntry::PlaceFor(const IRect& area, const IRect& bounds) const
{
  const int cx = static_cast<int>(static_cast<float>(area.L + area.R) * 0.5f);
  const int cy = static_cast<int>(static_cast<float>(area.T + area.B) * 0.5f);
  int width = kTextFieldWidth;
  int height = kTextFieldHeight;
  int left = cx - width / 2;
  int top = cy - height / 2;
  if (IsList())
  {
    width = EntryListWidth(*entryParam);
    height = kRowHeight * ValueCount() + 2;
    left = cx - width / 2;
    top = cy;
  }
  left = Clamp(left, bounds.L, bounds.R - width);
  top = Clamp(top, bounds.T, bounds.B - height);
  return IRect{left, top, left + width, top + height};
}

void X11ValueEntry::HandleEvent(const xcb_generic_event_t& event)
{
  switch (event.response_type & 0x7F)
  {
    case XCB_EXPOSE:
      if (reinterpret_cast<const xcb_expose_event_t&>(event).count == 0) Draw();
      break;
    case XCB_FOCUS_IN:
      if (reinterpret_cast<const xcb_focus_in_event_t&>(event).mode == XCB_NOTIFY_MODE_NORMAL)
        entryState = EntryTyping;
      break;
    case XCB_FOCUS_OUT:
      if (reinterpret_cast<const xcb_focus_out_event_t&>(event).mode == XCB_NOTIFY_MODE_NORMAL &&
          entryState == EntryTyping)
        entryState = EntryIdle;
      break;
    case XCB_KEY_PRESS: Key(reinterpret_cast<const xcb_key_press_event_t&>(event)); break;
    case XCB_BUTTON_PRESS: Press(reinterpret_cast<const xcb_button_press_event_t&>(event)); break;
    default: break;
  }
}

void X11ValueEntry::Key(const xcb_key_press_event_t& key)
{
  const uint32_t symbol = window->Keys().Typed(key.detail, key.state);
  // With control held a key types a control character, which the field
  // does not take.
  const char typed = (key.state & XCB_MOD_MASK_CONTROL) ? 0 : TypedCharacter(symbol);
  if (symbol == XK_Return || symbol == XK_KP_Enter)
  {
    entryState = EntryCommit;
    return;
  }
  if (symbol == XK_Escape)
  {
    entryState = EntryDiscard;
    return;
  }
  if (IsList())
  {
    if (symbol == XK_Up) selected = std::max(0, selected - 1);
    if (symbol == XK_Down) selected = std::min(ValueCount() - 1, selected + 1);
  }
  else if (symbol == XK_BackSpace)
  {
    const size_t length = allSelected ? 0 : std::strlen(text);
    text[length > 0 ? length - 1 : 0] = '\0';
    allSelected = false;
  }
  else if (typed)
  {
    if (allSelected) text[0] = '\0';
    allSelected = false;
    const size_t length = std::strlen(text);
    if (length < kTextLength)
    {
      text[length] = typed;
      text[length + 1] = '\0';
    }
  }
  Draw();
}

// Picking a value in the list commits it, as a change of the selection does
// on Windows; a click into the text field only ends the selection.
void X11ValueEntry::Press(const xcb_button_press_event_t& press)
{
  if (press.detail != XCB_BUTTON_INDEX_1) return;
  if (IsList())
  {
    const int row = (press.event_y - 1) / kRowHeight;
    if (press.event_y < 1 || row >= ValueCount()) return;
    selected = row;
    entryState = EntryCommit;
  }
  else
  {
    allSelected = false;
  }
  Draw();
}

void X11ValueEntry::Close()
{
  entryState = EntryIdle;
  if (!field) return;
  xcb_destroy_window(window->Connection(), field);
  field = 0;
  entryControl = nullptr;
  entryParam = nullptr;
  selected = -1;
}

void X11ValueEntry::ShowCurrentValue()
{
  char current[IParameter::kTextSize];
  entryParam->FormatDisplay(entryParam->Value(), false, current);
  if (IsList())
  {
    selected = -1;
    for (int v = 0; v < ValueCount(); ++v)
      if (std::strcmp(EntryListText(*entryParam, v), current) == 0) selected = v;
  }
  else
  {
    std::strncpy(text, current, kTextLength);
    text[kTextLength] = '\0';
  }
  Draw();
}

void X11ValueEntry::Commit()
{
  const char* entered = text;
  if (IsList()) entered = selected >= 0 ? EntryListText(*entryParam, selected) : "";
  ApplyEntryText(*entryControl, *entryParam, entered);
}

// ---- Drawing -------------------------------------------------------------

void X11ValueEntry::Draw()
{
  if (!field) return;
  const KitBitmap view = canvas.View();
  KitFillRect(view, KitRect{0, 0, view.width, view.height}, kBorder, kOpaque);
  KitFillRect(view, KitRect{1, 1, view.width - 1, view.height - 1}, kPaper, kOpaque);
  if (IsList())
    DrawList();
  else
    DrawTextField();
  window->PutToChild(field, view);
}

void X11ValueEntry::DrawList()
{
  const KitBitmap view = canvas.View();
  for (int v = 0; v < ValueCount(); ++v)
  {
    const int top = 1 + v * kRowHeight;
    if (v == selected)
      KitFillRect(view, KitRect{1, top, view.width - 1, top + kRowHeight}, kHighlight, kOpaque);
    DrawText(EntryListText(*entryParam, v), 1 + kListTextInset,
             top + (kRowHeight - kGlyphHeight) / 2);
  }
}

// Centred, as the Windows field shows it; a caret after the text once the
// selection has ended.
void X11ValueEntry::DrawTextField()
{
  const KitBitmap view = canvas.View();
  const int x = (view.width - TextWidth(text)) / 2;
  const int y = (view.height - kGlyphHeight) / 2;
  if (allSelected && text[0])
    KitFillRect(view, KitRect{x, y, x + TextWidth(text), y + kGlyphHeight}, kHighlight, kOpaque);
  DrawText(text, x, y);
  if (!allSelected)
  {
    const int caret = x + TextWidth(text);
    KitFillRect(view, KitRect{caret, y + 1, caret + 1, y + kGlyphHeight - 1}, kCaret, kOpaque);
  }
}

void X11ValueEntry::DrawText(const char* line, int x, int y)
{
  if (!glyphs.bitmap) return;
  for (const char* c = line; *c; ++c, x += kGlyphWidth)
  {
    const int glyph = static_cast<unsigned char>(*c) - kFirstGlyph;
    if (glyph < 0 || glyph >= kGlyphCount) continue;
    const int top = glyph * kGlyphHeight;
    KitBlit(canvas.View(), glyphs.bitmap->View(), x, y,
            KitRect{0, top, kGlyphWidth, top + kGlyphHeight}, kInk);
  }
}

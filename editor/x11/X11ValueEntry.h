#pragma once

#include "core/IRect.h"
#include "editor/EntryRequests.h"
#include "editor/IBitmapStrip.h"
#include "editor/kit/KitMemoryBitmap.h"

#include <xcb/xcb.h>

class IControl;
class IParameter;
class X11Window;

// The value entry field on X11, drawn by the editor itself with the imaging
// kit and glyphs of its own: a list of the parameter's value texts for an
// enumerated parameter, a one-line text field for a continuous one. It is a
// child window of the editor's and takes the keyboard focus while it is open.
// Its requests are carried out on the editor's redraw tick, never inside the
// event that caused them.
class X11ValueEntry : public EntryRequests
{
public:
  // The glyph strip: printable ASCII from the space on, one frame each.
  static constexpr int kFontID = 110;
  static constexpr const char* kFontName = "entry-font.png";
  static constexpr int kFirstGlyph = 32;
  static constexpr int kGlyphCount = 95;
  static constexpr int kRowHeight = 16;

  X11ValueEntry() = default;
  ~X11ValueEntry() override;

  // Opens the field over the control, which covers the area of the editor's
  // window, inside the editor's bounds. Refused when either is missing or a
  // field is open already.
  void Open(X11Window& editorWindow, const IBitmapStrip& font, IControl* control,
            const IRect& controlArea, IParameter* param, const IRect& bounds);
  bool IsOpen() const override { return field != 0; }
  bool Owns(xcb_window_t w) const { return IsOpen() && w == field; }
  xcb_window_t Id() const { return field; }
  // Where the field stands in the editor's window.
  const IRect& Place() const { return place; }

  void HandleEvent(const xcb_generic_event_t& event);
  void Close() override;

private:
  bool IsList() const;
  int ValueCount() const;
  IRect PlaceFor(const IRect& controlArea, const IRect& bounds) const;
  void Key(const xcb_key_press_event_t& key);
  void Press(const xcb_button_press_event_t& press);
  void ShowCurrentValue() override;
  void Commit() override;
  void Draw();
  void DrawText(const char* text, int x, int y);
  void DrawList();
  void DrawTextField();

  X11Window* window = nullptr;
  xcb_window_t field = 0;
  IControl* entryControl = nullptr;
  IParameter* entryParam = nullptr;
  IBitmapStrip glyphs;
  KitMemoryBitmap canvas;
  IRect place;
  // The text field's text; while it is all selected, typing replaces it.
  char text[32] = "";
  bool allSelected = false;
  // The list's highlighted value, or -1.
  int selected = -1;
};

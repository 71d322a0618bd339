#pragma once

#include "core/IRect.h"
#include "editor/IBitmapStrip.h"

#include <cstdint>

class IGraphicsCore;

// A small plate that the core draws over the panel, after the controls: it
// tells the redraw pass where the panel must be repainted when it appears,
// moves, changes or goes, and draws its text with glyphs of its own
// (printable ASCII from the space on, one frame each).
class PanelOverlay
{
public:
  static constexpr int kFirstGlyph = 32;
  static constexpr int kGlyphCount = 95;
  static constexpr uint32_t kBorder = 0xFF6A6D72;
  static constexpr uint32_t kPlate = 0xFF141516;
  // Behind the marked line of a list.
  static constexpr uint32_t kMarked = 0xFF3A3D42;

  PanelOverlay() = default;
  virtual ~PanelOverlay() = default;
  PanelOverlay(const PanelOverlay&) = delete;
  PanelOverlay& operator=(const PanelOverlay&) = delete;

  // Without glyphs the overlay never shows.
  void SetGlyphs(const IBitmapStrip& strip) { glyphs = strip; }
  bool HasGlyphs() const { return glyphs.bitmap != nullptr; }
  bool IsShown() const { return !place.IsEmpty(); }
  // Where it stands on the panel; empty while hidden.
  const IRect& Place() const { return place; }

  // Where the panel must be redrawn since the overlay last changed: where
  // it stood before, and where it stands now. Both empty when the screen
  // shows it as it stands.
  const IRect& Uncovered() const { return uncovered; }
  const IRect& Covered() const { return covered; }
  // At the end of a redraw pass over the area: draws the overlay if the
  // area reaches it, and forgets what the area repainted.
  void Render(IGraphicsCore& graphics, const IRect& area);

protected:
  // The overlay now stands at the place (hidden for the empty rectangle)
  // and must be drawn again there.
  void MoveTo(const IRect& next);
  virtual void Draw(IGraphicsCore& graphics) const = 0;
  // A border around a dark plate over the rectangle.
  static void DrawPlate(IGraphicsCore& graphics, const IRect& r);
  // A fill clipped to the area being repainted, as bitmaps are.
  static void Fill(IGraphicsCore& graphics, uint32_t colour, const IRect& r);
  void DrawText(IGraphicsCore& graphics, const char* text, int x, int y) const;
  int GlyphWidth() const { return glyphs.width; }
  int GlyphHeight() const { return glyphs.FrameHeight(); }

private:
  IBitmapStrip glyphs;
  IRect place;
  IRect uncovered;
  IRect covered;
};

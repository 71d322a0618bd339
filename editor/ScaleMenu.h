#pragma once

#include "editor/PanelOverlay.h"

// The small list that a right click on the panel's background opens at the
// pointer: the sizes the panel can be drawn at, the current one marked.
class ScaleMenu : public PanelOverlay
{
public:
  static constexpr int kChoiceCount = 3;
  static constexpr double kScales[kChoiceCount] = {1.0, 1.5, 2.0};
  static constexpr const char* kTexts[kChoiceCount] = {"100%", "150%", "200%"};
  // Around each line's text: a one-pixel border, then space.
  static constexpr int kPaddingX = 4;
  static constexpr int kPaddingY = 2;

  // At the point, moved only as far as it takes to stay inside the bounds.
  void Open(int x, int y, double currentScale, const IRect& bounds);
  void Close();
  // The scale of the line at the point; 0 for a point beside the lines.
  double ScaleAt(int x, int y) const;
  // Where each line stands while the menu is open.
  IRect LineArea(int choice) const;

private:
  void Draw(IGraphicsCore& graphics) const override;

  int marked = 0;
};

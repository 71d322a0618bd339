#include "tests/support/x11/OffScreenPanel.h"

#include "editor/IGraphicsLice.h"
#include "plug/velmarra.h"
#include "tests/support/PanelLayout.h"

#include <gtest/gtest.h>

std::vector<uint32_t> OffScreenPanel(const std::vector<Setting>& settings, double scale)
{
  velmarra plug(nullptr);
  for (const Setting& s : settings) plug.Effect()->setParameter(plug.Effect(), s.first, s.second);
  auto* graphics = dynamic_cast<IGraphicsLice*>(plug.Editor());
  graphics->SetContentScale(scale);
  for (int tick = 0; tick < 3; ++tick)
  {
    IRect dirty;
    if (graphics->CollectDirtyArea(dirty)) graphics->PaintArea(dirty);
  }
  graphics->PaintArea(graphics->PanelRect());
  // The screen has no alpha; the background is opaque everywhere.
  std::vector<uint32_t> panel;
  for (int y = 0; y < graphics->Height(); ++y)
    for (int x = 0; x < graphics->Width(); ++x)
      panel.push_back(graphics->ReadPixel(x, y).Pack() | 0xFF000000u);
  return panel;
}

int Mismatches(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
               bool report)
{
  if (shown.size() != expected.size()) return -1;
  int mismatches = 0;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] != expected[i] && ++mismatches <= 5 && report)
      ADD_FAILURE() << "pixel " << i % kPanelWidth << "," << i / kPanelWidth << " is " << std::hex
                    << shown[i] << ", expected " << expected[i];
  return mismatches;
}

std::vector<uint32_t> LeftColumns(const std::vector<uint32_t>& picture, int width, int columns)
{
  std::vector<uint32_t> left;
  for (size_t row = 0; row + width <= picture.size(); row += width)
    left.insert(left.end(), picture.begin() + row, picture.begin() + row + columns);
  return left;
}

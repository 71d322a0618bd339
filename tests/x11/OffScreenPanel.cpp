#include "tests/x11/OffScreenPanel.h"

#include "editor/IGraphicsLice.h"
#include "plug/velmarra.h"
#include "tests/support/PanelLayout.h"

#include <gtest/gtest.h>

std::vector<uint32_t> OffScreenPanel(const std::vector<Setting>& settings)
{
  velmarra plug(nullptr);
  for (const Setting& s : settings) plug.Effect()->setParameter(plug.Effect(), s.first, s.second);
  auto* graphics = dynamic_cast<IGraphicsLice*>(plug.Editor());
  for (int tick = 0; tick < 3; ++tick)
  {
    IRect dirty;
    if (graphics->CollectDirtyArea(dirty)) graphics->PaintArea(dirty);
  }
  graphics->PaintArea(IRect{0, 0, kPanelWidth, kPanelHeight});
  const uint32_t* pixels = graphics->BackBufferPixels();
  // The screen has no alpha; the background is opaque everywhere.
  std::vector<uint32_t> panel(pixels, pixels + kPanelWidth * kPanelHeight);
  for (uint32_t& p : panel) p |= 0xFF000000u;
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

#include "tests/support/ReadoutPicture.h"

#include "tests/support/PixelBlend.h"
#include "tests/support/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{

constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 11;
constexpr int kFirstGlyph = 32;
constexpr uint32_t kBorder = 0xFF6A6D72u;
constexpr uint32_t kPlate = 0xFF141516u;

} // namespace

ControlArea ReadoutPlace(const std::string& text, const ControlArea& control)
{
  const int width = kGlyphWidth * int(text.size()) + 8;
  const int height = kGlyphHeight + 4;
  int top = control.bottom + 2;
  if (top + height > kPanelHeight) top = control.top - 2 - height;
  const int left = std::clamp(control.CentreX() - width / 2, 0, kPanelWidth - width);
  return ControlArea{control.param, left, top, left + width, top + height};
}

bool DrawReadout(std::vector<uint32_t>& panel, const std::string& text, const ControlArea& control,
                 const std::string& artworkFolder, int factor)
{
  const PngImage glyphs =
      ReadPngFile(artworkFolder + (factor == 2 ? "/readout-font@2x.png" : "/readout-font.png"));
  const int glyphWidth = kGlyphWidth * factor;
  const int glyphHeight = kGlyphHeight * factor;
  if (glyphs.width != glyphWidth || glyphs.height != glyphHeight * 95) return false;
  const int width = kPanelWidth * factor;
  const ControlArea p = ReadoutPlace(text, control);
  const ControlArea plate{p.param, p.left * factor, p.top * factor, p.right * factor,
                          p.bottom * factor};
  // The border is one panel pixel wide.
  for (int y = plate.top; y < plate.bottom; ++y)
    for (int x = plate.left; x < plate.right; ++x)
    {
      const bool edge = x < plate.left + factor || x >= plate.right - factor ||
                        y < plate.top + factor || y >= plate.bottom - factor;
      panel[size_t(y) * width + x] = edge ? kBorder : kPlate;
    }
  for (size_t k = 0; k < text.size(); ++k)
  {
    const int glyphTop = (static_cast<unsigned char>(text[k]) - kFirstGlyph) * glyphHeight;
    const int left = plate.left + 4 * factor + glyphWidth * int(k);
    for (int y = 0; y < glyphHeight; ++y)
      for (int x = 0; x < glyphWidth; ++x)
      {
        uint32_t& pixel = panel[size_t(plate.top + 2 * factor + y) * width + left + x];
        pixel = Over(pixel, glyphs.At(x, glyphTop + y));
      }
  }
  return true;
}

int ReadoutMismatches(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
                      const ControlArea& plate, std::string& first, int factor)
{
  if (shown.size() != expected.size()) return -1;
  int mismatches = 0;
  for (size_t i = 0; i < shown.size(); ++i)
  {
    const int x = int(i % (kPanelWidth * factor)) / factor;
    const int y = int(i / (kPanelWidth * factor)) / factor;
    if (ChannelDistance(shown[i], expected[i]) <= (plate.Contains(x, y) ? 1 : 0)) continue;
    if (++mismatches > 1) continue;
    std::ostringstream report;
    report << "pixel " << x << "," << y << " is " << std::hex << shown[i] << ", expected "
           << expected[i];
    first = report.str();
  }
  return mismatches;
}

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
                 const std::string& artworkFolder)
{
  const PngImage glyphs = ReadPngFile(artworkFolder + "/readout-font.png");
  if (glyphs.width != kGlyphWidth || glyphs.height != kGlyphHeight * 95) return false;
  const ControlArea plate = ReadoutPlace(text, control);
  for (int y = plate.top; y < plate.bottom; ++y)
    for (int x = plate.left; x < plate.right; ++x)
    {
      const bool edge =
          x == plate.left || x == plate.right - 1 || y == plate.top || y == plate.bottom - 1;
      panel[size_t(y) * kPanelWidth + x] = edge ? kBorder : kPlate;
    }
  for (size_t k = 0; k < text.size(); ++k)
  {
    const int glyphTop = (static_cast<unsigned char>(text[k]) - kFirstGlyph) * kGlyphHeight;
    const int left = plate.left + 4 + kGlyphWidth * int(k);
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x)
      {
        uint32_t& pixel = panel[size_t(plate.top + 2 + y) * kPanelWidth + left + x];
        pixel = Over(pixel, glyphs.At(x, glyphTop + y));
      }
  }
  return true;
}

int ReadoutMismatches(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected,
                      const ControlArea& plate, std::string& first)
{
  if (shown.size() != expected.size()) return -1;
  int mismatches = 0;
  for (size_t i = 0; i < shown.size(); ++i)
  {
    const int x = int(i % kPanelWidth);
    const int y = int(i / kPanelWidth);
    if (ChannelDistance(shown[i], expected[i]) <= (plate.Contains(x, y) ? 1 : 0)) continue;
    if (++mismatches > 1) continue;
    std::ostringstream report;
    report << "pixel " << x << "," << y << " is " << std::hex << shown[i] << ", expected "
           << expected[i];
    first = report.str();
  }
  return mismatches;
}

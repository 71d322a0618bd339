#include "tests/support/ReadoutPicture.h"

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

int Channel(uint32_t word, int shift)
{
  return int((word >> shift) & 255u);
}

// Straight alpha over an opaque pixel.
uint32_t Over(uint32_t below, uint32_t above)
{
  const double alpha = Channel(above, 24) / 255.0;
  uint32_t result = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8)
  {
    const double d = Channel(below, shift);
    result |= uint32_t(std::lround(d + (Channel(above, shift) - d) * alpha)) << shift;
  }
  return result;
}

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
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8)
      worst = std::max(worst, std::abs(Channel(shown[i], shift) - Channel(expected[i], shift)));
    if (worst <= (plate.Contains(x, y) ? 1 : 0)) continue;
    if (++mismatches > 1) continue;
    std::ostringstream report;
    report << "pixel " << x << "," << y << " is " << std::hex << shown[i] << ", expected "
           << expected[i];
    first = report.str();
  }
  return mismatches;
}

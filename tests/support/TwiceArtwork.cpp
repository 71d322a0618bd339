#include "tests/support/TwiceArtwork.h"

#include "tests/support/PanelLayout.h"
#include "tests/support/PixelBlend.h"
#include "tests/support/PngFile.h"

namespace
{

constexpr int kKnobFrames = 271;
constexpr int kWidth = 2 * kPanelWidth;
constexpr double kGainAtZero = 20.0 / 30.0; // 0 dB on -20 .. 10
constexpr double kLevelAtZero = 0.5;        // 0 dB on -20 .. 20

void DrawFrame(std::vector<uint32_t>& panel, const ControlArea& c, const PngImage& strip,
               int frames, double value)
{
  const int frameTop = int((frames - 1) * value + 0.5) * (strip.height / frames);
  for (int y = 0; y < 2 * c.Height(); ++y)
    for (int x = 0; x < 2 * c.Width(); ++x)
    {
      uint32_t& pixel = panel[size_t(2 * c.top + y) * kWidth + 2 * c.left + x];
      pixel = Over(pixel, strip.At(x, frameTop + y));
    }
}

} // namespace

std::vector<uint32_t> TwiceArtworkAtRest(const std::string& folder)
{
  const PngImage back = ReadPngFile(folder + "/OEQ-back@2x.png");
  const PngImage levelKnob = ReadPngFile(folder + "/smallknob@2x.png");
  const PngImage steppedKnob = ReadPngFile(folder + "/271-frame-stack-fixed-again@2x.png");
  const PngImage button = ReadPngFile(folder + "/OEQ-OS@2x.png");
  if (back.width != kWidth || levelKnob.height != 94 * kKnobFrames ||
      steppedKnob.height != 128 * kKnobFrames || button.height != 116)
    return {};
  std::vector<uint32_t> panel = back.pixels;
  const double levels[] = {kGainAtZero, kLevelAtZero, kLevelAtZero, kLevelAtZero, kLevelAtZero};
  for (int i = 0; i < 5; ++i) DrawFrame(panel, kLevelKnobs[i], levelKnob, kKnobFrames, levels[i]);
  // The stepped knobs' default positions: off, 35 Hz, 240 Hz, 2500 Hz.
  const double positions[] = {0.0, 0.0, 0.4, 0.5};
  for (int i = 0; i < 4; ++i)
    DrawFrame(panel, kSteppedKnobs[i], steppedKnob, kKnobFrames, positions[i]);
  DrawFrame(panel, kOversample, button, 2, 0.0);
  return panel;
}

bool TwiceArtworkBlends(int x, int y)
{
  bool blended = false;
  for (const ControlArea& k : kLevelKnobs) blended = blended || k.Contains(x / 2, y / 2);
  for (const ControlArea& k : kSteppedKnobs) blended = blended || k.Contains(x / 2, y / 2);
  return blended;
}

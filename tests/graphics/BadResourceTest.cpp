// Resources that are present but cannot be pictures decode to none, through
// the same lookup and decoders the editor uses.
#include "core/IPlugBase.h"
#include "editor/IGraphicsHeadless.h"
#include "editor/kit/KitMemoryBitmap.h"
#include "editor/ResourceBitmap.h"

#include <gtest/gtest.h>

namespace
{

// Enough of a plug-in for an editor that loads bitmaps and does nothing else.
class BarePlug : public IPlugBase
{
public:
  BarePlug()
    : IPlugBase(1, "1-1", 1, "Bare", "", "Test Vendor", 0x10000, 0x42617265, 0x54657374, 0, false,
                false)
  {
  }
  void BeginParameterEdit(int) override {}
  void ReportParameterChange(int, double) override {}
  void EndParameterEdit(int) override {}
  int TransportPosition() override { return 0; }
  double TransportTempo() override { return 120.0; }
  void TransportTimeSignature(int*, int*) override {}
  void OnEditorResized(int, int) override {}
  void PrepareForHost() override {}
  bool SendMidiMessage(const IMidiMessage&) override { return false; }
  bool SendMidiMessages(const IMidiMessage*, int) override { return false; }
};

} // namespace

TEST(BadResource, DecodesToNone)
{
  struct Row
  {
    int id;
    const char* name;
    const char* what;
  };
  const Row rows[] = {
      {201, "short.png", "7 bytes"},
      {202, "wrong.png", "8 bytes without the PNG signature"},
      {203, "cut.png", "a PNG cut short"},
      {204, "cut.jpg", "a PNG's bytes filed as a JPEG"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(DecodeModuleBitmap(nullptr, row.id, row.name), nullptr) << row.what;
  // The whole file under another id decodes: the fixtures differ only in their bytes.
  EXPECT_NE(DecodeModuleBitmap(nullptr, 205, "whole.png"), nullptr);
}

// Loading reads only the image header, so a resource whose header is bad
// stops the program there, and one whose data is cut after a good header
// stops it at the first decoding: either way a picture the editor names
// is missing, which is not a lack of memory.
TEST(BadResourceDeathTest, StopsTheProgramAtLoadingOrAtTheFirstDecoding)
{
  BarePlug plug;
  IGraphicsHeadless graphics(plug, 64, 64, 30, nullptr);
  EXPECT_DEATH(graphics.LoadStrip(201, "short.png", 1), "imgResourceFound");
  EXPECT_DEATH(graphics.LoadStrip(202, "wrong.png", 1), "imgResourceFound");
  EXPECT_DEATH(graphics.LoadStrip(204, "cut.jpg", 1), "imgResourceFound");

  // The switch's strip, cut short: 29 × 58 in its header.
  const IBitmapStrip cut = graphics.LoadStrip(203, "cut.png", 2);
  EXPECT_EQ(cut.width, 29);
  EXPECT_EQ(cut.height, 58);
  EXPECT_DEATH(graphics.DecodeLoadedBitmaps(), "imgResourceFound");
}

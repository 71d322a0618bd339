// Bitmaps from the module's resources: the decoder chosen by name, and the
// process-wide cache that decodes each resource once.
#include "editor/BitmapCache.h"
#include "editor/IGraphicsHeadless.h"
#include "editor/kit/KitMemoryBitmap.h"
#include "editor/ResourceBitmap.h"
#include "plug/velmarra.h"
#include "tests/graphics/PanelStrips.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace
{

IGraphicsLice& EditorOf(velmarra& plug)
{
  return *dynamic_cast<IGraphicsLice*>(plug.Editor());
}

// Exits with 1 and the reason when a strip's bitmap is not as expected: with
// the strip's size once decoded, 0 × 0 before.
void RequireBitmaps(const std::vector<IBitmapStrip>& strips, bool decoded, const char* when)
{
  for (const IBitmapStrip& strip : strips)
  {
    const int width = decoded ? strip.width : 0, height = decoded ? strip.height : 0;
    if (strip.bitmap && strip.bitmap->Width() == width && strip.bitmap->Height() == height)
      continue;
    std::fprintf(stderr, "%s: a %d x %d strip whose bitmap is %d x %d\n", when, strip.width,
                 strip.height, strip.bitmap ? strip.bitmap->Width() : -1,
                 strip.bitmap ? strip.bitmap->Height() : -1);
    std::exit(1);
  }
}

// In a process of its own, where no earlier test has decoded anything.
void ConstructTwiceThenPaint()
{
  velmarra first(nullptr);
  const std::vector<IBitmapStrip> strips = PanelStrips(EditorOf(first));
  if (strips.size() != 11) std::exit(2);
  RequireBitmaps(strips, false, "after construction");
  velmarra second(nullptr);
  RequireBitmaps(PanelStrips(EditorOf(second)), false, "after a second construction");
  EditorOf(second).PaintArea(IRect{0, 0, 664, 215});
  // The second instance's paint decoded the bitmaps the first one shows too.
  RequireBitmaps(strips, true, "after the first paint");
  std::exit(0);
}

// In a process of its own: two editors paint for the first time at once, on
// two threads, as two instances' windows may. Both decode; one fills each
// bitmap, and both panels come out the same.
void PaintTwoAtOnce()
{
  velmarra first(nullptr), second(nullptr);
  const int entries = BitmapCache::EntryCount();
  std::atomic<int> ready{0};
  const auto paint = [&ready](velmarra& plug)
  {
    ++ready;
    while (ready < 2) std::this_thread::yield();
    EditorOf(plug).PaintArea(IRect{0, 0, 664, 215});
  };
  std::thread one(paint, std::ref(first)), other(paint, std::ref(second));
  one.join();
  other.join();
  RequireBitmaps(PanelStrips(EditorOf(first)), true, "after both paints");
  if (BitmapCache::EntryCount() != entries) std::exit(3);
  const uint32_t* a = EditorOf(first).BackBufferPixels();
  const uint32_t* b = EditorOf(second).BackBufferPixels();
  if (!a || !b || std::memcmp(a, b, 664 * 215 * sizeof(uint32_t)) != 0) std::exit(4);
  const struct
  {
    int id;
    const char* name;
  } resources[] = {{101, "OEQ-back.png"},
                   {102, "OEQ-OS.png"},
                   {103, "271-frame-stack-fixed-again.png"},
                   {104, "smallknob.png"}};
  for (const auto& r : resources)
  {
    const auto reference = DecodeModuleBitmap(nullptr, r.id, r.name);
    const KitMemoryBitmap* cached = BitmapCache::Find(r.id);
    if (!reference || !cached || cached->Width() != reference->Width() ||
        cached->Height() != reference->Height() ||
        std::memcmp(cached->Pixels(), reference->Pixels(),
                    size_t(reference->Width()) * size_t(reference->Height()) * 4) != 0)
      std::exit(5);
  }
  std::exit(0);
}

} // namespace

TEST(ResourceBitmap, NameChoosesTheDecoder)
{
  struct Row
  {
    int id;
    const char* name;
    bool decodes;
  };
  const Row rows[] = {
      {101, "OEQ-back.png", true}, {101, "BACK.PNG", true},      {101, "back.Png", true},
      {101, "back.JPEG", false},   {101, "back.jpg", false},     {101, "back.jfif", false},
      {101, "back.bmp", false},    {101, "no extension", false}, {101, "", false},
      {101, nullptr, false},       {105, "missing.png", false},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.name ? row.name : "(none)");
    EXPECT_EQ(DecodeModuleBitmap(nullptr, row.id, row.name) != nullptr, row.decodes);
  }
}

TEST(ResourceBitmap, RgbIsOpaqueAndRgbaKeepsItsAlpha)
{
  const auto back = DecodeModuleBitmap(nullptr, 101, "OEQ-back.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 664);
  EXPECT_EQ(back->Height(), 215);
  for (int y = 0; y < back->Height(); y += 7)
    for (int x = 0; x < back->Width(); x += 5) ASSERT_EQ(back->View().Row(y)[x] >> 24, 0xFFu);

  const auto knob = DecodeModuleBitmap(nullptr, 104, "smallknob.png");
  ASSERT_TRUE(knob);
  EXPECT_EQ(knob->Width(), 47);
  EXPECT_EQ(knob->Height(), 12737);
  EXPECT_EQ(knob->View().Row(0)[0] >> 24, 0u);      // a corner outside the knob
  EXPECT_EQ(knob->View().Row(23)[23] >> 24, 0xFFu); // its centre
}

TEST(BitmapCache, DecodesEachResourceOnceForEveryInstance)
{
  velmarra first(nullptr);
  const int entries = BitmapCache::EntryCount();
  KitMemoryBitmap* knobs = BitmapCache::Find(103);
  ASSERT_NE(knobs, nullptr);

  velmarra second(nullptr);
  EXPECT_EQ(BitmapCache::EntryCount(), entries);
  const IBitmapStrip all = EditorOf(second).LoadStrip(103, "271-frame-stack-fixed-again.png", 271);
  const IBitmapStrip one = EditorOf(second).LoadStrip(103, "271-frame-stack-fixed-again.png", 1);
  EXPECT_EQ(all.bitmap, knobs);
  EXPECT_EQ(one.bitmap, knobs);
  EXPECT_EQ(all.frameCount, 271);
  EXPECT_EQ(one.frameCount, 1);
  EXPECT_EQ(all.width, 64);
  EXPECT_EQ(all.height, 17344);
  EXPECT_EQ(BitmapCache::EntryCount(), entries);
}

// Sizes come from the image headers, so the panel is laid out without decoding.
TEST(BitmapCache, ConstructionDecodesNothingAndTheFirstPaintDecodesForEveryInstance)
{
  EXPECT_EXIT(ConstructTwiceThenPaint(), ::testing::ExitedWithCode(0), "");
}

TEST(BitmapCache, TwoFirstPaintsAtOnceShareOneBitmapEach)
{
  EXPECT_EXIT(PaintTwoAtOnce(), ::testing::ExitedWithCode(0), "");
}

TEST(BitmapCache, DerivedBitmapsKeepFramesAndLiveUntilDropped)
{
  velmarra plug(nullptr);
  IGraphicsLice& graphics = EditorOf(plug);
  const IBitmapStrip knob = graphics.LoadStrip(104, "smallknob.png", 271);
  const int entries = BitmapCache::EntryCount();

  const IBitmapStrip scaled = graphics.ScaleStrip(knob, 94, 25474);
  const IBitmapStrip cropped = graphics.CropStrip(knob, IRect{0, 47, 47, 94});
  EXPECT_EQ(scaled.frameCount, 271);
  EXPECT_EQ(cropped.frameCount, 271);
  EXPECT_EQ(cropped.width, 47);
  EXPECT_EQ(cropped.height, 47);
  // The crop is frame 2 of the source, pixel for pixel.
  EXPECT_EQ(cropped.bitmap->View().Row(23)[23], knob.bitmap->View().Row(47 + 23)[23]);
  EXPECT_EQ(BitmapCache::EntryCount(), entries + 2);
  // Entries of derived bitmaps never answer for a resource id.
  EXPECT_EQ(BitmapCache::Find(104), knob.bitmap);

  graphics.KeepBitmap(cropped); // already held: no second entry to free twice
  EXPECT_EQ(BitmapCache::EntryCount(), entries + 2);
  graphics.DropBitmap(scaled);
  graphics.DropBitmap(cropped);
  graphics.DropBitmap(cropped);
  EXPECT_EQ(BitmapCache::EntryCount(), entries);
}

TEST(BitmapCacheDeathTest, MissingResourceStopsThePlugIn)
{
  velmarra plug(nullptr);
  EXPECT_DEATH(EditorOf(plug).LoadStrip(199, "missing.png", 1), "imgResourceFound");
}

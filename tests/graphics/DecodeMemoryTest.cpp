// Decoding without memory: every allocation of a decoding made to fail in
// turn. A decoder that cannot get its memory says so and leaks nothing; an
// editor whose bitmaps cannot be decoded for lack of memory shows nothing
// and tries again later, where a missing picture would stop the program.
#include "editor/BitmapCache.h"
#include "editor/IGraphicsLice.h"
#include "editor/kit/KitJpegDecoder.h"
#include "editor/kit/KitMemoryBitmap.h"
#include "editor/ResourceBitmap.h"
#include "plug/velmarra.h"
#include "vst/PluginFactory.h"
#include "tests/support/FailingAllocator.h"
#include "tests/graphics/PanelStrips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

// The editor's resources, as the module's resource script names them.
struct Resource
{
  int id;
  const char* name;
};
const Resource kResources[] = {
    {101, "OEQ-back.png"},
    {102, "OEQ-OS.png"},
    {103, "271-frame-stack-fixed-again.png"},
    {104, "smallknob.png"},
};

using Decode = std::function<std::unique_ptr<KitMemoryBitmap>(bool* outOfMemory)>;

struct Source
{
  std::string what;
  Decode decode;
};

std::vector<uint8_t> FileBytes(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

std::vector<Source> Sources()
{
  std::vector<Source> sources;
  for (const Resource& r : kResources)
    sources.push_back({r.name, [r](bool* outOfMemory)
                       { return DecodeModuleBitmap(nullptr, r.id, r.name, outOfMemory); }});
  // libjpeg's memory manager: one image whole, one in progressive scans.
  for (const char* seed : {"baseline-rgb", "progressive"})
  {
    auto bytes = std::make_shared<std::vector<uint8_t>>(
        FileBytes(std::string(ORVEL_JPEG_SEEDS) + "/" + seed));
    sources.push_back({std::string("JPEG ") + seed, [bytes](bool* outOfMemory)
                       { return KitDecodeJpeg(bytes->data(), bytes->size(), outOfMemory); }});
  }
  return sources;
}

bool SamePixels(const KitMemoryBitmap& a, const KitMemoryBitmap& b)
{
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  const size_t words = size_t(a.Width()) * size_t(a.Height());
  return std::memcmp(a.Pixels(), b.Pixels(), words * sizeof(uint32_t)) == 0;
}

// Allocations of a whole decoding; the reference decoding in `reference`.
long CountAllocations(const Source& source, std::unique_ptr<KitMemoryBitmap>& reference)
{
  bool outOfMemory = true;
  FailingAllocator::Arm(0);
  reference = source.decode(&outOfMemory);
  const long count = FailingAllocator::Disarm().allocations;
  EXPECT_FALSE(outOfMemory) << source.what;
  return reference ? count : 0;
}

} // namespace

TEST(DecodeWithoutMemory, EachFailedAllocationGivesNoneForLackOfMemoryOrTheWholeImage)
{
  for (const Source& source : Sources())
  {
    SCOPED_TRACE(source.what);
    std::unique_ptr<KitMemoryBitmap> reference;
    const long allocations = CountAllocations(source, reference);
    ASSERT_NE(reference, nullptr);
    ASSERT_GT(allocations, 0);
    for (long n = 1; n <= allocations; ++n)
    {
      bool outOfMemory = false;
      FailingAllocator::Arm(n);
      std::unique_ptr<KitMemoryBitmap> bitmap = source.decode(&outOfMemory);
      const bool decoded = bitmap != nullptr;
      const bool whole = decoded && SamePixels(*bitmap, *reference);
      bitmap.reset();
      const FailingAllocator::Record record = FailingAllocator::Disarm();
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
      EXPECT_TRUE(record.failed);
      EXPECT_EQ(record.live, 0) << "blocks left behind";
      // A decoder may get by without an allocation; then the image is whole.
      if (decoded)
        EXPECT_TRUE(whole);
      else
        EXPECT_TRUE(outOfMemory) << "a failed allocation reported as bad data";
    }
  }
}

namespace
{

[[noreturn]] void Fail(const std::string& why)
{
  std::fprintf(stderr, "%s\n", why.c_str());
  std::exit(1);
}

// Distinct bitmaps that hold pixels.
long DecodedBitmaps(const std::vector<IBitmapStrip>& strips)
{
  std::vector<const KitMemoryBitmap*> seen;
  for (const IBitmapStrip& strip : strips)
  {
    if (!strip.bitmap || strip.bitmap->Width() == 0) continue;
    if (std::find(seen.begin(), seen.end(), strip.bitmap) == seen.end())
      seen.push_back(strip.bitmap);
  }
  return long(seen.size());
}

// Every strip with its bitmap, of the strip's size.
void RequireWholeStrips(const std::vector<IBitmapStrip>& strips)
{
  for (const IBitmapStrip& strip : strips)
  {
    if (!strip.bitmap || strip.bitmap->Width() != strip.width ||
        strip.bitmap->Height() != strip.height)
      Fail("a strip without its bitmap once memory is back");
  }
}

// What the cache finds first for each resource is its own decoding.
void RequireCachedAsDecoded()
{
  for (const Resource& r : kResources)
  {
    const auto reference = DecodeModuleBitmap(nullptr, r.id, r.name);
    const KitMemoryBitmap* cached = BitmapCache::Find(r.id);
    if (!reference || !cached || !SamePixels(*cached, *reference))
      Fail(std::string(r.name) + " differs from its own decoding");
  }
}

// In a fresh process, where nothing is decoded yet: the editor's decoding
// with its n-th allocation failing, then again with memory.
void DecodeEditorBitmapsFailing(long n)
{
  velmarra plug(nullptr);
  auto& graphics = dynamic_cast<IGraphicsLice&>(*plug.Editor());
  const std::vector<IBitmapStrip> strips = PanelStrips(graphics);
  if (DecodedBitmaps(strips) != 0) Fail("bitmaps decoded before the editor needed them");

  FailingAllocator::Arm(n);
  const bool decoded = graphics.DecodeLoadedBitmaps();
  const FailingAllocator::Record record = FailingAllocator::Disarm();
  if (!record.failed) Fail("the failing allocation was never reached");
  // What was decoded before memory ran out stays in the cache, one block of
  // pixels each; nothing else is left behind.
  if (record.live != DecodedBitmaps(strips))
    Fail("blocks left behind: " + std::to_string(record.live) + " for " +
         std::to_string(DecodedBitmaps(strips)) + " decoded bitmaps");
  if (decoded && DecodedBitmaps(strips) != 4) Fail("reported decoded with bitmaps missing");

  if (!graphics.DecodeLoadedBitmaps()) Fail("no decoding once memory is back");
  RequireWholeStrips(strips);
  RequireCachedAsDecoded();
  graphics.PaintArea(IRect{0, 0, 664, 215});
  std::exit(0);
}

} // namespace

TEST(DecodeWithoutMemoryDeathTest, TheEditorDecodesLaterWhenMemoryRanOutAndNeverAborts)
{
  long allocations = 0;
  for (const Resource& r : kResources)
  {
    std::unique_ptr<KitMemoryBitmap> reference;
    allocations +=
        CountAllocations(Source{r.name, [r](bool* outOfMemory)
                                { return DecodeModuleBitmap(nullptr, r.id, r.name, outOfMemory); }},
                         reference);
  }
  ASSERT_GT(allocations, 0);
  for (long n = 1; n <= allocations; ++n)
  {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
    EXPECT_EXIT(DecodeEditorBitmapsFailing(n), ::testing::ExitedWithCode(0), "");
  }
}

namespace
{

// How a child that ran a construction out of memory ends.
constexpr int kCheckedLaterConstruction = 0;
constexpr int kFailingAllocationNotReached = 2;

// As the module's entry makes a plug-in: running out of memory or an
// incomplete object gives none.
std::unique_ptr<IPlugVST> Construct()
{
  try
  {
    std::unique_ptr<IPlugVST> plug(CreatePlugin(nullptr));
    if (plug) plug->EnsurePresetExists();
    return plug;
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
}

// In a fresh process: the first construction with its n-th allocation
// failing, then one with memory, whose editor finds every bitmap as if
// nothing had failed.
void ConstructAgainAfterFailing(long n)
{
  FailingAllocator::Arm(n);
  std::unique_ptr<IPlugVST> first = Construct();
  const FailingAllocator::Record record = FailingAllocator::Disarm();
  if (!record.failed) std::exit(kFailingAllocationNotReached);
  first.reset();

  const std::unique_ptr<IPlugVST> plug = Construct();
  if (!plug) Fail("no plug-in once memory is back");
  auto& graphics = dynamic_cast<IGraphicsLice&>(*plug->Editor());
  if (!graphics.DecodeLoadedBitmaps()) Fail("no decoding once memory is back");
  RequireWholeStrips(PanelStrips(graphics));
  RequireCachedAsDecoded();
  std::exit(kCheckedLaterConstruction);
}

} // namespace

// One transient shortage during a construction must not stay in the
// process-wide cache for later plug-ins.
TEST(DecodeWithoutMemoryDeathTest, ALaterConstructionFindsEveryBitmap)
{
  bool reached = true;
  long n = 1;
  const auto checked = [&reached](int status)
  {
    reached = ::testing::ExitedWithCode(kCheckedLaterConstruction)(status);
    return reached || ::testing::ExitedWithCode(kFailingAllocationNotReached)(status);
  };
  for (; reached; ++n)
  {
    SCOPED_TRACE("allocation " + std::to_string(n));
    EXPECT_EXIT(ConstructAgainAfterFailing(n), checked, "");
  }
  EXPECT_GT(n, 2) << "the construction made no allocation";
}

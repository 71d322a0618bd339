// Finding the module's bitmap resources, on every platform through the same
// call: the Windows loader on orvel-eq.dll, elsewhere the generated table.
#include "tests/resources/ResourceFiles.h"
#include "editor/ResourceLookup.h"
#include "tests/resources/TestModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<uint8_t> BytesOf(ResourceBytes resource)
{
  return std::vector<uint8_t>(resource.data, resource.data + resource.size);
}

void ExpectNone(ResourceBytes resource)
{
  EXPECT_EQ(resource.data, nullptr);
  EXPECT_EQ(resource.size, 0u);
}

} // namespace

TEST(ResourceLookup, EveryBitmapHasExactlyTheBytesOfItsFile)
{
  ASSERT_NE(TestModule(), nullptr);
  for (const ModuleBitmap& bitmap : kModuleBitmaps)
  {
    SCOPED_TRACE(bitmap.file);
    std::vector<uint8_t> file = ReadResourceFile(bitmap.file);
    ASSERT_GT(file.size(), 8u) << "cannot read the file";
    EXPECT_EQ(BytesOf(FindModuleResource(TestModule(), bitmap.id, "PNG")), file);
  }
}

TEST(ResourceLookup, TakesTheLowSixteenBitsOfTheIdAndTheTypeInAnyCase)
{
  std::vector<uint8_t> back = ReadResourceFile("OEQ-back.png");
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(BytesOf(FindModuleResource(TestModule(), 101 + 0x10000, "PNG")), back);
  EXPECT_EQ(BytesOf(FindModuleResource(TestModule(), 101, "png")), back);
}

TEST(ResourceLookup, OtherTypesAndIdsFindNothing)
{
  for (const ModuleBitmap& bitmap : kModuleBitmaps)
  {
    SCOPED_TRACE(bitmap.id);
    ExpectNone(FindModuleResource(TestModule(), bitmap.id, "JPG"));
    ExpectNone(FindModuleResource(TestModule(), bitmap.id, "PN"));
    ExpectNone(FindModuleResource(TestModule(), bitmap.id, "PNGX"));
  }
  for (int id : {0, 1, 100, 105, 205, 0xFFFF})
  {
    SCOPED_TRACE(id);
    ExpectNone(FindModuleResource(TestModule(), id, "PNG"));
  }
}

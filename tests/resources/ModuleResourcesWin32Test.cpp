// What Windows itself reads from orvel-eq.dll: the bitmaps through the plain
// resource calls a host's tools would use, and the version information
// through the version API, as Explorer's file properties show it.
#include "tests/resources/ResourceFiles.h"
#include "tests/resources/TestModule.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const char* const kModulePath = ".\\orvel-eq.dll";

std::vector<uint8_t> ResourceOf(HMODULE module, int id)
{
  HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), "PNG");
  if (!info) return {};
  auto data = static_cast<const uint8_t*>(LockResource(LoadResource(module, info)));
  if (!data) return {};
  return std::vector<uint8_t>(data, data + SizeofResource(module, info));
}

std::vector<char> VersionInfoOfModule()
{
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(kModulePath, &ignored);
  std::vector<char> info(size);
  if (size == 0 || !GetFileVersionInfoA(kModulePath, 0, size, info.data())) info.clear();
  return info;
}

std::string VersionText(std::vector<char>& info, const std::string& name)
{
  std::string path = "\\StringFileInfo\\040904B0\\" + name;
  void* text = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), path.c_str(), &text, &length) || length == 0) return "(none)";
  return static_cast<const char*>(text);
}

} // namespace

TEST(ModuleResources, TheLoaderFindsEachBitmapAsPngOfItsId)
{
  auto module = static_cast<HMODULE>(TestModule());
  ASSERT_NE(module, nullptr) << "LoadLibrary failed with error " << GetLastError();
  for (const ModuleBitmap& bitmap : kModuleBitmaps)
  {
    SCOPED_TRACE(bitmap.file);
    std::vector<uint8_t> file = ReadResourceFile(bitmap.file);
    ASSERT_GT(file.size(), 8u) << "cannot read the file";
    EXPECT_EQ(ResourceOf(module, bitmap.id), file);
  }
}

TEST(ModuleResources, FixedVersionIsTwoZeroZeroZero)
{
  std::vector<char> info = VersionInfoOfModule();
  ASSERT_FALSE(info.empty()) << "no version information, error " << GetLastError();
  void* block = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", &block, &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(block);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, (2u << 16) | 0u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0u);
  EXPECT_EQ(fixed.dwProductVersionMS, (2u << 16) | 0u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
}

TEST(ModuleResources, VersionTextsAreUsEnglishUnicode)
{
  std::vector<char> info = VersionInfoOfModule();
  ASSERT_FALSE(info.empty());
  void* translation = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &translation, &length));
  ASSERT_EQ(length, 2 * sizeof(WORD));
  EXPECT_EQ(static_cast<const WORD*>(translation)[0], 0x409);
  EXPECT_EQ(static_cast<const WORD*>(translation)[1], 1200);

  const struct
  {
    const char* name;
    const char* text;
  } texts[] = {
      {"FileVersion", "2.0.0.0"},
      {"ProductVersion", "2.0.0.0"},
      {"FileDescription", "VST 2.4 EQ Plugin"},
      {"InternalName", "orvel-eq"},
      {"OriginalFilename", "orvel-eq.dll"},
      {"ProductName", "Orvel-EQ Equalizer Plugin"},
      {"CompanyName", "Tarvossa Audio"},
  };
  for (const auto& row : texts) EXPECT_EQ(VersionText(info, row.name), row.text) << row.name;
}

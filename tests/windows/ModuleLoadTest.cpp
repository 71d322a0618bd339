// Loads the built orvel-eq.dll the way a Windows host does and checks that it
// runs on a machine without any MinGW runtime.
#include "vst/VstInterface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace
{

const char* const kModulePath = ".\\orvel-eq.dll";

struct LoadedModule
{
  HMODULE handle = LoadLibraryA(kModulePath);
  ~LoadedModule()
  {
    if (handle) FreeLibrary(handle);
  }
};

std::string Lower(std::string s)
{
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Names of the DLLs the module imports, read from its PE import directory.
std::vector<std::string> ImportedLibraries(HMODULE module)
{
  auto base = reinterpret_cast<const BYTE*>(module);
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::vector<std::string> names;
  if (dir.VirtualAddress == 0) return names;
  auto entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
  for (; entry->Name != 0; ++entry)
    names.push_back(reinterpret_cast<const char*>(base + entry->Name));
  return names;
}

} // namespace

TEST(WindowsModule, LoadsAndExportsItsEntry)
{
  LoadedModule module;
  ASSERT_NE(module.handle, nullptr) << "LoadLibrary failed with error " << GetLastError();
  for (const char* name : {"VSTPluginMain", "main"})
  {
    SCOPED_TRACE(name);
    auto entry = reinterpret_cast<VstPluginMainProc>(
        reinterpret_cast<void*>(GetProcAddress(module.handle, name)));
    ASSERT_NE(entry, nullptr);
    AEffect* effect = entry(nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, kEffectMagic);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  }
}

TEST(WindowsModule, ImportsOnlyWindowsSystemLibraries)
{
  // Everything a user's machine has without installing anything.
  const std::set<std::string> system = {"kernel32.dll", "user32.dll",   "gdi32.dll",
                                        "msvcrt.dll",   "advapi32.dll", "comdlg32.dll",
                                        "shell32.dll",  "wininet.dll"};
  LoadedModule module;
  ASSERT_NE(module.handle, nullptr);
  std::vector<std::string> imports = ImportedLibraries(module.handle);
  EXPECT_FALSE(imports.empty());
  for (const std::string& name : imports)
    EXPECT_TRUE(system.count(Lower(name))) << "imports a library a user's machine lacks: " << name;
}

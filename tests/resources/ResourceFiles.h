#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The module's bitmap resources by id and the file each is made from.
struct ModuleBitmap
{
  int id;
  const char* file;
};

extern const ModuleBitmap kModuleBitmaps[4];

// The bytes of a file in plug/resources; empty when it can't be read.
std::vector<uint8_t> ReadResourceFile(const std::string& file);

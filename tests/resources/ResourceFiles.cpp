#include "tests/resources/ResourceFiles.h"

#include <fstream>
#include <iterator>

const ModuleBitmap kModuleBitmaps[4] = {
    {101, "OEQ-back.png"},
    {102, "OEQ-OS.png"},
    {103, "271-frame-stack-fixed-again.png"},
    {104, "smallknob.png"},
};

std::vector<uint8_t> ReadResourceFile(const std::string& file)
{
  std::ifstream in(std::string(ORVEL_RESOURCE_DIR) + "/" + file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

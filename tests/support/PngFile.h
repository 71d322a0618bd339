#pragma once

#include <cstdint>
#include <string>
#include <vector>

// PNG files read and written with libpng directly, independent of the
// editor's own decoder, as 32-bit words (A << 24) | (R << 16) | (G << 8) | B.
struct PngImage
{
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

PngImage ReadPngFile(const std::string& path);
bool WritePngFile(const std::string& path, const uint32_t* pixels, int width, int height);

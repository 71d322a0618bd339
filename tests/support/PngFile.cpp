#include "tests/support/PngFile.h"

#include <png.h>

#include <cstdio>

PngImage ReadPngFile(const std::string& path)
{
  PngImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_BGRA; // little-endian words of A R G B
  std::vector<uint32_t> pixels(size_t(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return image;
  image.width = int(png.width);
  image.height = int(png.height);
  image.pixels = std::move(pixels);
  return image;
}

bool WritePngFile(const std::string& path, const uint32_t* pixels, int width, int height)
{
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(width);
  png.height = png_uint_32(height);
  png.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&png, path.c_str(), 0, pixels, 0, nullptr) != 0;
}

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "editor/kit/KitJpegDecoder.h"

namespace
{

struct JpegImage
{
  int width;
  int height;
  int components;
  J_COLOR_SPACE colourSpace;
  std::vector<JSAMPLE> samples;
};

// Smooth content, so quality 95 stays close to the original.
JpegImage Gradient(int width, int height, int components, J_COLOR_SPACE colourSpace)
{
  JpegImage image{width, height, components, colourSpace, {}};
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x)
    {
      const int values[4] = {x * 255 / (width - 1), y * 255 / (height - 1), 128 + (x - y) * 2, 60};
      for (int c = 0; c < components; ++c) image.samples.push_back(JSAMPLE(values[c]));
    }
  }
  return image;
}

std::vector<uint8_t> EncodeJpeg(const JpegImage& image)
{
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(image.width);
  info.image_height = JDIMENSION(image.height);
  info.input_components = image.components;
  info.in_color_space = image.colourSpace;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height)
  {
    JSAMPROW row =
        const_cast<JSAMPROW>(&image.samples[info.next_scanline * image.width * image.components]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// libjpeg's own decode of the same bytes, as the reference.
std::vector<JSAMPLE> ReferenceDecode(const std::vector<uint8_t>& bytes, int& components)
{
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  components = info.output_components;
  std::vector<JSAMPLE> samples(size_t(info.output_width) * info.output_height * components);
  while (info.output_scanline < info.output_height)
  {
    JSAMPROW row = &samples[size_t(info.output_scanline) * info.output_width * components];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return samples;
}

// What the kit must make of one decoded pixel.
uint32_t OpaqueWord(const JSAMPLE* pixel, int components)
{
  const uint32_t r = pixel[0], g = components == 3 ? pixel[1] : r,
                 b = components == 3 ? pixel[2] : r;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

TEST(KitDecodeJpeg, ColourAndGreyMatchLibjpegAndTheOriginal)
{
  for (int components : {3, 1})
  {
    const JpegImage image = Gradient(19, 13, components, components == 3 ? JCS_RGB : JCS_GRAYSCALE);
    const std::vector<uint8_t> bytes = EncodeJpeg(image);
    int referenceComponents = 0;
    const std::vector<JSAMPLE> reference = ReferenceDecode(bytes, referenceComponents);
    ASSERT_EQ(referenceComponents, components);

    const auto bitmap = KitDecodeJpeg(bytes.data(), bytes.size());
    ASSERT_NE(bitmap, nullptr) << components << " components";
    ASSERT_EQ(bitmap->Width(), 19);
    ASSERT_EQ(bitmap->Height(), 13);
    for (int y = 0; y < 13; ++y)
    {
      for (int x = 0; x < 19; ++x)
      {
        const size_t at = size_t(y * 19 + x) * components;
        const uint32_t word = bitmap->View().Row(y)[x];
        EXPECT_EQ(word, OpaqueWord(&reference[at], components)) << x << "," << y;
        // Lossy (and colour is subsampled), but close to what was written.
        for (int c = 0; c < components; ++c)
        {
          const int decoded = int((word >> (16 - 8 * c)) & 255);
          EXPECT_NEAR(decoded, image.samples[at + c], 16) << x << "," << y << " channel " << c;
        }
      }
    }
  }
}

TEST(KitDecodeJpeg, OtherComponentCountsGiveZeroWords)
{
  const std::vector<uint8_t> bytes = EncodeJpeg(Gradient(8, 8, 4, JCS_CMYK));
  const auto bitmap = KitDecodeJpeg(bytes.data(), bytes.size());
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->Width(), 8);
  for (int y = 0; y < 8; ++y)
  {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(bitmap->View().Row(y)[x], 0u) << x << "," << y;
  }
}

TEST(KitDecodeJpeg, BadInputYieldsNone)
{
  const std::vector<uint8_t> good = EncodeJpeg(Gradient(19, 13, 3, JCS_RGB));
  ASSERT_NE(KitDecodeJpeg(good.data(), good.size()), nullptr);

  EXPECT_EQ(KitDecodeJpeg(nullptr, 0), nullptr);
  EXPECT_EQ(KitDecodeJpeg(good.data(), 7), nullptr) << "7 bytes";
  const std::vector<uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13};
  EXPECT_EQ(KitDecodeJpeg(png.data(), png.size()), nullptr) << "not a JPEG";
  std::vector<uint8_t> garbage(good.begin(), good.begin() + 2);
  for (int i = 0; i < 200; ++i) garbage.push_back(uint8_t(i * 37 + 1));
  EXPECT_EQ(KitDecodeJpeg(garbage.data(), garbage.size()), nullptr) << "start marker, then garbage";

  // Cut anywhere in its data, the end-of-image marker stands in for the rest
  // and the decoding fails.
  for (size_t length = 8; length + 2 < good.size(); ++length)
  {
    EXPECT_EQ(KitDecodeJpeg(good.data(), length), nullptr)
        << "cut at " << length << " of " << good.size();
  }
}

TEST(KitDecodeJpeg, AnImageMissingOnlyItsEndMarkerDecodes)
{
  const std::vector<uint8_t> whole = EncodeJpeg(Gradient(19, 13, 3, JCS_RGB));
  ASSERT_EQ(whole[whole.size() - 2], 0xFF);
  ASSERT_EQ(whole[whole.size() - 1], 0xD9);
  const auto reference = KitDecodeJpeg(whole.data(), whole.size());
  const auto unended = KitDecodeJpeg(whole.data(), whole.size() - 2);
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(unended, nullptr);
  ASSERT_EQ(unended->Width(), 19);
  ASSERT_EQ(unended->Height(), 13);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 19; ++x)
      EXPECT_EQ(unended->View().Row(y)[x], reference->View().Row(y)[x]) << x << "," << y;
}

TEST(KitReadJpegSize, GivesTheDecodedSizeFromTheHeaderAlone)
{
  const JpegImage images[] = {Gradient(19, 13, 3, JCS_RGB), Gradient(5, 31, 1, JCS_GRAYSCALE)};
  for (const JpegImage& image : images)
  {
    const std::vector<uint8_t> bytes = EncodeJpeg(image);
    KitSize size;
    ASSERT_TRUE(KitReadJpegSize(bytes.data(), bytes.size(), size));
    EXPECT_EQ(size.width, image.width);
    EXPECT_EQ(size.height, image.height);
  }
  const std::vector<uint8_t> good = EncodeJpeg(images[0]);
  const std::vector<uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13};
  KitSize size;
  EXPECT_FALSE(KitReadJpegSize(png.data(), png.size(), size)) << "not a JPEG";
  EXPECT_FALSE(KitReadJpegSize(good.data(), 7, size)) << "7 bytes";
  EXPECT_FALSE(KitReadJpegSize(nullptr, 0, size));
}

} // namespace

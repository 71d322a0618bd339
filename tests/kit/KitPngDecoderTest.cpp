#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

#include "editor/kit/KitPngDecoder.h"

namespace
{

// An image as the PNG file holds it: samples in file order, one row after another.
struct PngImage
{
  const char* what;
  int colourType;
  int bitDepth;
  std::vector<int> samples;
  std::vector<png_color> palette;
  std::vector<int> transparency;  // tRNS: alphas per palette entry, or the key grey / RGB
  std::vector<uint32_t> expected; // ARGB words, worked out by hand
  int width = 3;
  int height = 2;
  bool interlaced = false;
};

int SamplesPerPixel(int colourType)
{
  switch (colourType)
  {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// One row's bytes: big-endian 16-bit samples, or samples of fewer than 8 bits
// packed from the most significant bit on.
std::vector<png_byte> PackRow(const PngImage& image, int y)
{
  const int count = image.width * SamplesPerPixel(image.colourType);
  std::vector<png_byte> row((count * image.bitDepth + 7) / 8);
  for (int i = 0; i < count; ++i)
  {
    const int sample = image.samples[y * count + i];
    if (image.bitDepth == 16)
    {
      row[2 * i] = png_byte(sample >> 8);
      row[2 * i + 1] = png_byte(sample);
    }
    else
    {
      const int bit = i * image.bitDepth;
      row[bit / 8] |= png_byte(sample << (8 - image.bitDepth - bit % 8));
    }
  }
  return row;
}

void SetTransparency(png_structp png, png_infop info, const PngImage& image)
{
  if (image.transparency.empty()) return;
  if (image.colourType == PNG_COLOR_TYPE_PALETTE)
  {
    std::vector<png_byte> alphas(image.transparency.begin(), image.transparency.end());
    png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    return;
  }
  png_color_16 key{};
  key.gray = png_uint_16(image.transparency[0]);
  if (image.transparency.size() == 3)
  {
    key.red = png_uint_16(image.transparency[0]);
    key.green = png_uint_16(image.transparency[1]);
    key.blue = png_uint_16(image.transparency[2]);
  }
  png_set_tRNS(png, info, nullptr, 0, &key);
}

struct Encoding
{
  std::vector<uint8_t> bytes;
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_bytep> rowPointers;
};

void AppendBytes(png_structp png, png_bytep data, size_t length)
{
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

bool WritePng(const PngImage& image, Encoding& encoding, png_structp png, png_infop info)
{
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &encoding.bytes, AppendBytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), image.bitDepth,
               image.colourType, image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty())
    png_set_PLTE(png, info, image.palette.data(), int(image.palette.size()));
  SetTransparency(png, info, image);
  png_set_rows(png, info, encoding.rowPointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

std::vector<uint8_t> EncodePng(const PngImage& image)
{
  Encoding encoding;
  for (int y = 0; y < image.height; ++y) encoding.rows.push_back(PackRow(image, y));
  for (auto& row : encoding.rows) encoding.rowPointers.push_back(row.data());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool written = WritePng(image, encoding, png, info);
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(written) << image.what;
  return encoding.bytes;
}

std::vector<int> Times257(std::vector<int> samples)
{
  for (int& sample : samples) sample *= 257;
  return samples;
}

const std::vector<int> kRgbSamples = {10,  20, 30,  40, 50, 60, 70, 80, 90,
                                      255, 0,  128, 0,  0,  0,  1,  2,  3};
const std::vector<uint32_t> kRgbWords = {0xFF0A141E, 0xFF28323C, 0xFF46505A,
                                         0xFFFF0080, 0xFF000000, 0xFF010203};
const std::vector<int> kRgbaSamples = {10,  20, 30,  0,   40, 50, 60, 64, 70, 80, 90, 128,
                                       255, 0,  128, 255, 0,  0,  0,  1,  1,  2,  3,  200};
const std::vector<uint32_t> kRgbaWords = {0x000A141E, 0x4028323C, 0x8046505A,
                                          0xFFFF0080, 0x01000000, 0xC8010203};
const std::vector<int> kGreySamples = {0, 17, 128, 200, 254, 255};
const std::vector<uint32_t> kGreyWords = {0xFF000000, 0xFF111111, 0xFF808080,
                                          0xFFC8C8C8, 0xFFFEFEFE, 0xFFFFFFFF};
const std::vector<int> kGreyAlphaSamples = {0, 255, 17, 0, 128, 128, 200, 1, 254, 77, 255, 255};
const std::vector<uint32_t> kGreyAlphaWords = {0xFF000000, 0x00111111, 0x80808080,
                                               0x01C8C8C8, 0x4DFEFEFE, 0xFFFFFFFF};
const std::vector<png_color> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}};

std::vector<PngImage> EveryPixelType()
{
  return {
      {"8-bit RGB comes out opaque", PNG_COLOR_TYPE_RGB, 8, kRgbSamples, {}, {}, kRgbWords},
      {"8-bit RGBA keeps its alpha", PNG_COLOR_TYPE_RGB_ALPHA, 8, kRgbaSamples, {}, {}, kRgbaWords},
      {"8-bit grey", PNG_COLOR_TYPE_GRAY, 8, kGreySamples, {}, {}, kGreyWords},
      {"8-bit grey with alpha",
       PNG_COLOR_TYPE_GRAY_ALPHA,
       8,
       kGreyAlphaSamples,
       {},
       {},
       kGreyAlphaWords},
      {"1-bit grey",
       PNG_COLOR_TYPE_GRAY,
       1,
       {1, 0, 1, 0, 0, 1},
       {},
       {},
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}},
      // Levels scale up to 255: v·85 for 2 bits, v·17 for 4.
      {"2-bit grey",
       PNG_COLOR_TYPE_GRAY,
       2,
       {0, 1, 2, 3, 1, 2},
       {},
       {},
       {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF, 0xFF555555, 0xFFAAAAAA}},
      {"4-bit grey",
       PNG_COLOR_TYPE_GRAY,
       4,
       {0, 1, 7, 8, 14, 15},
       {},
       {},
       {0xFF000000, 0xFF111111, 0xFF777777, 0xFF888888, 0xFFEEEEEE, 0xFFFFFFFF}},
      {"8-bit palette",
       PNG_COLOR_TYPE_PALETTE,
       8,
       {3, 2, 1, 0, 0, 3},
       kPalette,
       {},
       {0xFF090807, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFF0000, 0xFF090807}},
      // Entries past the end of tRNS are opaque.
      {"2-bit palette with transparency",
       PNG_COLOR_TYPE_PALETTE,
       2,
       {0, 1, 2, 3, 1, 0},
       kPalette,
       {0, 128},
       {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0xFF090807, 0x8000FF00, 0x00FF0000}},
      {"grey with a transparent key",
       PNG_COLOR_TYPE_GRAY,
       8,
       {0, 17, 128, 17, 254, 255},
       {},
       {17},
       {0xFF000000, 0x00111111, 0xFF808080, 0x00111111, 0xFFFEFEFE, 0xFFFFFFFF}},
      {"RGB with a transparent key",
       PNG_COLOR_TYPE_RGB,
       8,
       {10, 20, 30, 40, 50, 60, 40, 50, 61, 255, 0, 128, 40, 50, 60, 1, 2, 3},
       {},
       {40, 50, 60},
       {0xFF0A141E, 0x0028323C, 0xFF28323D, 0xFFFF0080, 0x0028323C, 0xFF010203}},
      // 16-bit samples v·257 reduce to v.
      {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16, Times257(kRgbSamples), {}, {}, kRgbWords},
      {"16-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 16, Times257(kRgbaSamples), {}, {}, kRgbaWords},
      {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16, Times257(kGreySamples), {}, {}, kGreyWords},
      {"16-bit grey with alpha",
       PNG_COLOR_TYPE_GRAY_ALPHA,
       16,
       Times257(kGreyAlphaSamples),
       {},
       {},
       kGreyAlphaWords},
  };
}

void ExpectPixels(const KitMemoryBitmap& bitmap, const PngImage& image)
{
  ASSERT_EQ(bitmap.Width(), image.width) << image.what;
  ASSERT_EQ(bitmap.Height(), image.height) << image.what;
  for (int y = 0; y < image.height; ++y)
  {
    for (int x = 0; x < image.width; ++x)
    {
      EXPECT_EQ(bitmap.View().Row(y)[x], image.expected[y * image.width + x])
          << image.what << " at " << x << "," << y;
    }
  }
}

TEST(KitDecodePng, EveryPixelTypeBecomesArgbWords)
{
  for (const PngImage& image : EveryPixelType())
  {
    const std::vector<uint8_t> bytes = EncodePng(image);
    const auto bitmap = KitDecodePng(bytes.data(), bytes.size());
    ASSERT_NE(bitmap, nullptr) << image.what;
    ExpectPixels(*bitmap, image);
  }
}

// 9 × 9 touches all seven passes of Adam7 interlacing.
PngImage InterlacedRgba()
{
  PngImage image{"interlaced RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, {}, {}, {}, {}, 9, 9, true};
  for (int y = 0; y < 9; ++y)
  {
    for (int x = 0; x < 9; ++x)
    {
      const int a = 255 - x * y, r = x * 20, g = y * 25, b = x + y;
      image.samples.insert(image.samples.end(), {r, g, b, a});
      image.expected.push_back(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 |
                               uint32_t(b));
    }
  }
  return image;
}

TEST(KitDecodePng, InterlacedImagesComeOutWhole)
{
  const PngImage image = InterlacedRgba();
  const std::vector<uint8_t> bytes = EncodePng(image);
  const auto bitmap = KitDecodePng(bytes.data(), bytes.size());
  ASSERT_NE(bitmap, nullptr);
  ExpectPixels(*bitmap, image);
}

TEST(KitDecodePng, BadInputYieldsNone)
{
  const std::vector<uint8_t> good = EncodePng(EveryPixelType()[1]);
  ASSERT_NE(KitDecodePng(good.data(), good.size()), nullptr);

  EXPECT_EQ(KitDecodePng(nullptr, 0), nullptr);
  EXPECT_EQ(KitDecodePng(good.data(), 7), nullptr) << "7 bytes";
  std::vector<uint8_t> wrongSignature(good.begin(), good.begin() + 8);
  wrongSignature[1] = 'Q';
  EXPECT_EQ(KitDecodePng(wrongSignature.data(), wrongSignature.size()), nullptr)
      << "8 bytes, not a signature";
  std::vector<uint8_t> garbage(good.begin(), good.begin() + 8);
  for (int i = 0; i < 64; ++i) garbage.push_back(uint8_t(i * 37));
  EXPECT_EQ(KitDecodePng(garbage.data(), garbage.size()), nullptr) << "signature, then garbage";

  std::vector<uint8_t> corrupt = good;
  corrupt[corrupt.size() - 20] ^= 0x40; // inside the image data: its checksum fails
  EXPECT_EQ(KitDecodePng(corrupt.data(), corrupt.size()), nullptr) << "flipped bit";

  for (size_t length = 8; length < good.size(); ++length)
  {
    EXPECT_EQ(KitDecodePng(good.data(), length), nullptr)
        << "cut at " << length << " of " << good.size();
  }
}

TEST(KitReadPngSize, GivesTheDecodedSizeFromTheHeaderAlone)
{
  std::vector<PngImage> images = EveryPixelType();
  images.push_back(InterlacedRgba());
  PngImage wide = images[0];
  wide.width = 1;
  wide.height = 6; // the same samples, one pixel a row
  images.push_back(wide);
  for (const PngImage& image : images)
  {
    const std::vector<uint8_t> bytes = EncodePng(image);
    KitSize size;
    ASSERT_TRUE(KitReadPngSize(bytes.data(), bytes.size(), size)) << image.what;
    const auto bitmap = KitDecodePng(bytes.data(), bytes.size());
    ASSERT_NE(bitmap, nullptr) << image.what;
    EXPECT_EQ(size.width, bitmap->Width()) << image.what;
    EXPECT_EQ(size.height, bitmap->Height()) << image.what;
    // The header is all it reads: the image data may still be missing.
    const size_t headerEnd = 8 + 8 + 13 + 4;
    EXPECT_TRUE(KitReadPngSize(bytes.data(), headerEnd, size)) << image.what;
  }
}

TEST(KitReadPngSize, RefusesWhatTheDecoderWouldRefuseInTheHeader)
{
  const std::vector<uint8_t> good = EncodePng(EveryPixelType()[0]);
  KitSize size;
  ASSERT_TRUE(KitReadPngSize(good.data(), good.size(), size));

  struct Change
  {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // Offsets: chunk length 8..11, type 12..15, width 16..19, height 20..23.
  const Change changes[] = {
      {"not the signature", 1, 'Q'},
      {"a header chunk of another length", 11, 14},
      {"another chunk first", 12, 'i'},
      {"a checksum that does not match", 30, 0x5A},
  };
  for (const Change& change : changes)
  {
    std::vector<uint8_t> bytes = good;
    bytes[change.at] = change.value == bytes[change.at] ? uint8_t(change.value ^ 1) : change.value;
    EXPECT_FALSE(KitReadPngSize(bytes.data(), bytes.size(), size)) << change.what;
    EXPECT_EQ(KitDecodePng(bytes.data(), bytes.size()), nullptr) << change.what;
  }
  EXPECT_FALSE(KitReadPngSize(good.data(), 8 + 8 + 13 + 3, size)) << "cut inside the checksum";
  EXPECT_FALSE(KitReadPngSize(nullptr, 0, size));

  // Sizes with a checksum that matches them.
  const struct
  {
    uint32_t width, height;
  } sizes[] = {{0, 2}, {3, 0}, {8193, 4097} /* more than 2^25 pixels */};
  for (const auto& bad : sizes)
  {
    std::vector<uint8_t> bytes = good;
    for (int i = 0; i < 4; ++i)
    {
      bytes[16 + i] = uint8_t(bad.width >> (24 - 8 * i));
      bytes[20 + i] = uint8_t(bad.height >> (24 - 8 * i));
    }
    const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), bytes.data() + 12, 4 + 13));
    for (int i = 0; i < 4; ++i) bytes[29 + i] = uint8_t(crc >> (24 - 8 * i));
    EXPECT_FALSE(KitReadPngSize(bytes.data(), bytes.size(), size))
        << bad.width << " x " << bad.height;
    EXPECT_EQ(KitDecodePng(bytes.data(), bytes.size()), nullptr)
        << bad.width << " x " << bad.height;
  }
}

} // namespace

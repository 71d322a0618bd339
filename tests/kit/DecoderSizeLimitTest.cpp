// A few corrupt header bytes can claim an enormous image: the decoders refuse
// any image of more than 2^25 pixels, instead of committing gigabytes for it.
// Found by fuzzing: fuzz/smoke replays the inputs from fuzz/regressions/.
#include "editor/kit/KitJpegDecoder.h"
#include "editor/kit/KitPngDecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

void PutBigEndian16(Bytes& bytes, uint32_t value)
{
  bytes.push_back(uint8_t(value >> 8));
  bytes.push_back(uint8_t(value));
}

void PutBigEndian32(Bytes& bytes, uint32_t value)
{
  PutBigEndian16(bytes, value >> 16);
  PutBigEndian16(bytes, value & 0xFFFF);
}

void PutPngChunk(Bytes& png, const std::string& type, const Bytes& data)
{
  Bytes typeAndData(type.begin(), type.end());
  typeAndData.insert(typeAndData.end(), data.begin(), data.end());
  PutBigEndian32(png, static_cast<uint32_t>(data.size()));
  png.insert(png.end(), typeAndData.begin(), typeAndData.end());
  PutBigEndian32(png, static_cast<uint32_t>(
                          crc32(0, typeAndData.data(), static_cast<uInt>(typeAndData.size()))));
}

// A complete 1-bit grey PNG of 8192 × 4097 pixels, one row more than the
// limit allows; all its rows are black.
Bytes PngOverTheLimit()
{
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBigEndian32(header, 8192);
  PutBigEndian32(header, 4097);
  header.insert(header.end(), {1, 0, 0, 0, 0});
  PutPngChunk(png, "IHDR", header);
  // Each row: filter type 0, then 8192 bits.
  const Bytes rows(size_t{4097} * (1 + 8192 / 8));
  Bytes compressed(compressBound(static_cast<uLong>(rows.size())));
  uLongf compressedSize = static_cast<uLongf>(compressed.size());
  compress(compressed.data(), &compressedSize, rows.data(), static_cast<uLong>(rows.size()));
  compressed.resize(compressedSize);
  PutPngChunk(png, "IDAT", compressed);
  PutPngChunk(png, "IEND", {});
  return png;
}

// A baseline JPEG of one 12000 × 12000 grey component (its own quantisation
// table, libjpeg's standard Huffman tables) whose scan ends after four
// bytes; libjpeg makes a grey image of it.
Bytes JpegOverTheLimit()
{
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
  jpeg.insert(jpeg.end(), 64, 1);
  jpeg.insert(jpeg.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08});
  PutBigEndian16(jpeg, 12000);
  PutBigEndian16(jpeg, 12000);
  jpeg.insert(jpeg.end(), {0x01, 0x01, 0x11, 0x00});
  jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
  jpeg.insert(jpeg.end(), {0x00, 0x00, 0x00, 0x00, 0xFF, 0xD9});
  return jpeg;
}

TEST(DecoderSizeLimit, ImagesOfMoreThan2To25PixelsDecodeToNone)
{
  const Bytes png = PngOverTheLimit();
  EXPECT_EQ(KitDecodePng(png.data(), png.size()), nullptr);
  const Bytes jpeg = JpegOverTheLimit();
  EXPECT_EQ(KitDecodeJpeg(jpeg.data(), jpeg.size()), nullptr);
}

} // namespace

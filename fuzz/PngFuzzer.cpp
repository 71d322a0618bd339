// KitDecodePng on arbitrary bytes: a result has the size its header states
// and pixel memory to match, images without any alpha come out opaque, and
// nothing leaks whether decoding succeeds or not. Chunk checksums are put
// right before decoding, so that mutations reach past libpng's CRC checks.
#include "fuzz/BitmapChecks.h"
#include "fuzz/FuzzCheck.h"
#include "editor/kit/KitPngDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// Signature, chunk length and type, then the header's fields.
constexpr size_t kWidthAt = 16;
constexpr size_t kHeightAt = 20;
constexpr size_t kColourTypeAt = 25;
constexpr size_t kSignatureSize = 8;
constexpr uint8_t kColourAlphaBit = 4;
constexpr uint8_t kColourPaletteBit = 1;

uint32_t BigEndianAt(const uint8_t* bytes)
{
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void PutBigEndian(uint8_t* bytes, uint32_t value)
{
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Rewrites the CRC of every whole chunk (over its type and data).
void FixChecksums(std::vector<uint8_t>& png)
{
  size_t at = kSignatureSize;
  while (png.size() - at >= 12 && BigEndianAt(&png[at]) <= png.size() - at - 12)
  {
    const uint32_t length = BigEndianAt(&png[at]);
    const uint8_t* typeAndData = &png[at + 4];
    PutBigEndian(&png[at + 8 + length], static_cast<uint32_t>(crc32(0, typeAndData, 4 + length)));
    at += 12 + length;
  }
}

// Without an alpha channel, a palette or a transparency chunk anywhere in
// the data, no pixel can be anything but opaque.
bool SurelyOpaque(const uint8_t* data, size_t size)
{
  const uint8_t colourType = data[kColourTypeAt];
  if (colourType & (kColourAlphaBit | kColourPaletteBit)) return false;
  static const uint8_t kTransparency[] = {'t', 'R', 'N', 'S'};
  return std::search(data, data + size, kTransparency, kTransparency + sizeof kTransparency) ==
         data + size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
  std::vector<uint8_t> png(input, input + size);
  if (size >= kSignatureSize) FixChecksums(png);
  const uint8_t* data = png.data();
  const auto bitmap = KitDecodePng(data, size);
  if (!bitmap) return 0;
  RequireWholeBitmap(*bitmap);
  Require(size > kColourTypeAt, "a decoded image had a whole header");
  Require(static_cast<uint32_t>(bitmap->Width()) == BigEndianAt(data + kWidthAt) &&
              static_cast<uint32_t>(bitmap->Height()) == BigEndianAt(data + kHeightAt),
          "the bitmap has the size of the image header");
  if (SurelyOpaque(data, size))
  {
    const size_t words = static_cast<size_t>(bitmap->Width()) * bitmap->Height();
    for (size_t i = 0; i < words; ++i)
      Require(bitmap->Pixels()[i] >> 24 == 0xFF, "an image without alpha is opaque");
  }
  return 0;
}

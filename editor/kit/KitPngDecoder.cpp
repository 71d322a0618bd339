#include "editor/kit/KitPngDecoder.h"

#include <png.h>

#include <zlib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace
{

constexpr size_t kSignatureSize = 8;
// Far beyond any bitmap of the editor; a few corrupt header bytes must not
// make the decoder ask for gigabytes.
constexpr uint64_t kMaxPixels = uint64_t{1} << 25;

// Everything the decoding makes lives here, outside the function that calls
// setjmp, so a longjmp out of libpng skips no destructor and the owner frees it.
class PngReading
{
public:
  PngReading(const uint8_t* source, size_t sourceSize) : bytes(source), size(sourceSize) {}
  ~PngReading() { png_destroy_read_struct(&png, &info, nullptr); }

  bool Start()
  {
    // The library's own version text: libpng 1.6 refuses the texts of older series.
    // Its allocations (zlib's included) come through Allocate, so that a failure
    // for lack of memory can be told from bad data.
    png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, this,
                                   Allocate, Release);
    if (png) info = png_create_info_struct(png);
    if (!info)
    {
      outOfMemory = true;
      return false;
    }
    png_set_read_fn(png, this, OnRead);
    return true;
  }

  png_structp png = nullptr;
  png_infop info = nullptr;
  std::unique_ptr<KitMemoryBitmap> bitmap;
  bool outOfMemory = false;

private:
  static png_voidp Allocate(png_structp png, png_alloc_size_t size)
  {
    void* memory = std::malloc(size);
    if (!memory) static_cast<PngReading*>(png_get_mem_ptr(png))->outOfMemory = true;
    return memory;
  }
  static void Release(png_structp, png_voidp memory) { std::free(memory); }

  // Data that ends early can never decode: a read past the end fails at
  // once, rather than feeding libpng zeros through a chunk that claims up
  // to 2 GiB.
  static void OnRead(png_structp png, png_bytep out, size_t length)
  {
    auto* self = static_cast<PngReading*>(png_get_io_ptr(png));
    if (length > self->size - self->position) png_error(png, "read past the end");
    std::memcpy(out, self->bytes + self->position, length);
    self->position += length;
  }
  static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  static void OnWarning(png_structp, png_const_charp) {}

  const uint8_t* bytes;
  size_t size;
  size_t position = 0;
};

// Asks libpng for 8-bit rows of four bytes A, R, G, B whatever the file holds;
// gives the number of interlace passes to read.
int RequestArgbRows(png_structp png, png_infop info)
{
  const int colourType = png_get_color_type(png, info);
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_packing(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  const bool hasAlpha =
      (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (hasAlpha)
  {
    png_set_swap_alpha(png);
  }
  else
  {
    png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return passes;
}

// Bytes A, R, G, B of each pixel become the word (A << 24) | (R << 16) | (G << 8) | B.
void ArgbBytesToWords(const KitBitmap& bitmap)
{
  for (int y = 0; y < bitmap.height; ++y)
  {
    uint32_t* row = bitmap.Row(y);
    const auto* bytes = reinterpret_cast<const uint8_t*>(row);
    for (int x = 0; x < bitmap.width; ++x)
    {
      const uint8_t* p = bytes + 4 * x;
      row[x] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
  }
}

// True with reading.bitmap filled, false on any libpng error. Holds no object
// with a destructor: libpng's errors longjmp back into it.
bool DecodeRows(PngReading& reading)
{
  png_structp png = reading.png;
  png_infop info = reading.info;
  if (setjmp(png_jmpbuf(png))) return false;

  png_read_info(png, info);
  const int passes = RequestArgbRows(png, info);
  // libpng keeps both sizes below 2^31.
  const png_uint_32 width = png_get_image_width(png, info),
                    height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != size_t{width} * 4 || uint64_t{width} * height > kMaxPixels)
    return false;
  reading.bitmap.reset(new (std::nothrow)
                           KitMemoryBitmap(static_cast<int>(width), static_cast<int>(height)));
  if (!reading.bitmap || reading.bitmap->Width() != static_cast<int>(width))
  {
    reading.outOfMemory = true;
    return false;
  }

  const KitBitmap pixels = reading.bitmap->View();
  for (int pass = 0; pass < passes; ++pass)
  {
    for (int y = 0; y < pixels.height; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(pixels.Row(y)), nullptr);
  }
  png_read_end(png, nullptr);
  ArgbBytesToWords(pixels);
  return true;
}

uint32_t BigEndian32(const uint8_t* bytes)
{
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

bool StartsWithSignature(const uint8_t* bytes, size_t size)
{
  return bytes && size >= kSignatureSize && png_sig_cmp(bytes, 0, kSignatureSize) == 0;
}

} // namespace

std::unique_ptr<KitMemoryBitmap> KitDecodePng(const uint8_t* bytes, size_t size, bool* outOfMemory)
{
  if (outOfMemory) *outOfMemory = false;
  if (!StartsWithSignature(bytes, size)) return nullptr;
  PngReading reading(bytes, size);
  if (!reading.Start() || !DecodeRows(reading))
  {
    if (outOfMemory) *outOfMemory = reading.outOfMemory;
    return nullptr;
  }
  return std::move(reading.bitmap);
}

bool KitReadPngSize(const uint8_t* bytes, size_t size, KitSize& imageSize)
{
  // The signature, then the header chunk: length 13, "IHDR", width, height,
  // five one-byte fields, and the checksum over type and data.
  constexpr size_t kHeaderEnd = kSignatureSize + 4 + 4 + 13 + 4;
  if (!StartsWithSignature(bytes, size) || size < kHeaderEnd) return false;
  const uint8_t* chunk = bytes + kSignatureSize;
  if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return false;
  if (crc32(crc32(0, nullptr, 0), chunk + 4, 4 + 13) != BigEndian32(chunk + 8 + 13)) return false;
  const uint32_t width = BigEndian32(chunk + 8), height = BigEndian32(chunk + 12);
  // libpng's own limit on either side is 2^31 - 1.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu ||
      uint64_t{width} * height > kMaxPixels)
    return false;
  imageSize = KitSize{static_cast<int>(width), static_cast<int>(height)};
  return true;
}

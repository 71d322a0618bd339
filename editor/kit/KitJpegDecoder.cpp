#include "editor/kit/KitJpegDecoder.h"

// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>
#include <utility>

namespace
{

constexpr size_t kMinimumSize = 8;
// Far beyond any bitmap of the editor; a few corrupt header bytes must not
// make the decoder ask for gigabytes.
constexpr uint64_t kMaxPixels = uint64_t{1} << 25;
const JOCTET kEndOfImage[2] = {0xFF, 0xD9};

// libjpeg's error manager, extended with the place to jump back to on an error.
struct ErrorManager
{
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool outOfMemory; // the error was libjpeg's failure to get memory
};

// Everything the decoding makes lives here, outside the function that calls
// setjmp, so a longjmp out of libjpeg skips no destructor and the owner frees it.
class JpegReading
{
public:
  JpegReading(const uint8_t* bytes, size_t size)
  {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.output_message = [](j_common_ptr) {};
    source.next_input_byte = bytes;
    source.bytes_in_buffer = size;
    source.init_source = [](j_decompress_ptr) {};
    source.fill_input_buffer = OnFill;
    source.skip_input_data = OnSkip;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = [](j_decompress_ptr) {};
  }
  // Safe whatever stage the decoding reached: a decompressor that was never
  // created (still all zero) has nothing to free.
  ~JpegReading() { jpeg_destroy_decompress(&info); }

  // Called inside the setjmp scope: creation itself can fail through error_exit.
  void Create()
  {
    jpeg_create_decompress(&info);
    info.src = &source;
  }

  jpeg_decompress_struct info{};
  ErrorManager errors{};
  // Every byte at once; asked for more, an end-of-image marker, so that an
  // image missing only its own marker ends well.
  jpeg_source_mgr source{};
  std::unique_ptr<KitMemoryBitmap> bitmap;

private:
  static void OnError(j_common_ptr common)
  {
    auto* errors = reinterpret_cast<ErrorManager*>(common->err);
    errors->outOfMemory = errors->base.msg_code == JERR_OUT_OF_MEMORY;
    std::longjmp(errors->jump, 1);
  }

  static boolean OnFill(j_decompress_ptr info)
  {
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
  }

  // Skips at most the bytes that are left.
  static void OnSkip(j_decompress_ptr info, long count)
  {
    if (count <= 0) return;
    jpeg_source_mgr* source = info->src;
    const size_t skipped = std::min(static_cast<size_t>(count), source->bytes_in_buffer);
    source->next_input_byte += skipped;
    source->bytes_in_buffer -= skipped;
  }
};

// One decoded row of `components` samples per pixel into opaque pixel words.
void StoreRow(const JSAMPLE* samples, int components, uint32_t* row, int width)
{
  for (int x = 0; x < width; ++x)
  {
    if (components == 3)
    {
      const JSAMPLE* p = samples + 3 * x;
      row[x] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    else if (components == 1)
    {
      const uint32_t grey = samples[x];
      row[x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    else
    {
      row[x] = 0;
    }
  }
}

// True with reading.bitmap filled, false on any libjpeg error. Holds no object
// with a destructor: libjpeg's errors longjmp back into it.
bool DecodeRows(JpegReading& reading)
{
  jpeg_decompress_struct& info = reading.info;
  if (setjmp(reading.errors.jump)) return false;

  reading.Create();
  jpeg_read_header(&info, TRUE);
  if (uint64_t{info.image_width} * info.image_height > kMaxPixels) return false;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width),
            height = static_cast<int>(info.output_height);
  const int components = info.output_components;
  reading.bitmap.reset(new (std::nothrow) KitMemoryBitmap(width, height));
  if (!reading.bitmap || reading.bitmap->Width() != width)
  {
    reading.errors.outOfMemory = true;
    return false;
  }

  // Pool memory of the decompressor: jpeg_destroy_decompress frees it on every path.
  JSAMPARRAY samples = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                 info.output_width * components, 1);
  const KitBitmap pixels = reading.bitmap->View();
  while (info.output_scanline < info.output_height)
  {
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, samples, 1);
    StoreRow(samples[0], components, pixels.Row(y), width);
  }
  jpeg_finish_decompress(&info);
  // The decoder warns when the marker came before the image data was whole
  // (it filled the rest with zeros): that image is incomplete.
  return reading.errors.base.num_warnings == 0;
}

// True with the image's size, false on any libjpeg error. Holds no object
// with a destructor: libjpeg's errors longjmp back into it.
bool ReadHeader(JpegReading& reading, KitSize& imageSize)
{
  jpeg_decompress_struct& info = reading.info;
  if (setjmp(reading.errors.jump)) return false;

  reading.Create();
  jpeg_read_header(&info, TRUE);
  if (uint64_t{info.image_width} * info.image_height > kMaxPixels) return false;
  imageSize = KitSize{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
  return true;
}

} // namespace

std::unique_ptr<KitMemoryBitmap> KitDecodeJpeg(const uint8_t* bytes, size_t size, bool* outOfMemory)
{
  if (outOfMemory) *outOfMemory = false;
  if (!bytes || size < kMinimumSize) return nullptr;
  JpegReading reading(bytes, size);
  if (!DecodeRows(reading))
  {
    if (outOfMemory) *outOfMemory = reading.errors.outOfMemory;
    return nullptr;
  }
  return std::move(reading.bitmap);
}

bool KitReadJpegSize(const uint8_t* bytes, size_t size, KitSize& imageSize)
{
  if (!bytes || size < kMinimumSize) return false;
  JpegReading reading(bytes, size);
  return ReadHeader(reading, imageSize);
}

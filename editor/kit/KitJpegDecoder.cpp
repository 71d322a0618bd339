#include "editor/kit/KitJpegDecoder.h"

// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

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
};

// The source hands libjpeg every byte at once. Asked for more, it gives an
// end-of-image marker and remembers that the data ran out.
struct MemorySource
{
  jpeg_source_mgr base;
  bool ranOut = false;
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
    source.base.next_input_byte = bytes;
    source.base.bytes_in_buffer = size;
    source.base.init_source = [](j_decompress_ptr) {};
    source.base.fill_input_buffer = OnFill;
    source.base.skip_input_data = OnSkip;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = [](j_decompress_ptr) {};
  }
  // Safe whatever stage the decoding reached: a decompressor that was never
  // created (still all zero) has nothing to free.
  ~JpegReading() { jpeg_destroy_decompress(&info); }

  // Called inside the setjmp scope: creation itself can fail through error_exit.
  void Create()
  {
    jpeg_create_decompress(&info);
    info.src = &source.base;
  }

  jpeg_decompress_struct info{};
  ErrorManager errors{};
  MemorySource source{};
  std::unique_ptr<KitMemoryBitmap> bitmap;

private:
  static void OnError(j_common_ptr common)
  {
    std::longjmp(reinterpret_cast<ErrorManager*>(common->err)->jump, 1);
  }

  static boolean OnFill(j_decompress_ptr info)
  {
    auto* source = reinterpret_cast<MemorySource*>(info->src);
    source->ranOut = true;
    source->base.next_input_byte = kEndOfImage;
    source->base.bytes_in_buffer = sizeof kEndOfImage;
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
  if (!reading.bitmap || reading.bitmap->Width() != width) return false;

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
  // The end-of-image marker stood in for missing data: the image is incomplete.
  return !reading.source.ranOut;
}

} // namespace

std::unique_ptr<KitMemoryBitmap> KitDecodeJpeg(const uint8_t* bytes, size_t size)
{
  if (!bytes || size < kMinimumSize) return nullptr;
  JpegReading reading(bytes, size);
  if (!DecodeRows(reading)) return nullptr;
  return std::move(reading.bitmap);
}

// KitDecodeJpeg on arbitrary bytes: a result has pixel memory for its whole
// size, every pixel is opaque (or the 0 word of a component count the
// decoder does not convert), and nothing leaks whether decoding succeeds or not.
#include "fuzz/BitmapChecks.h"
#include "fuzz/FuzzCheck.h"
#include "editor/kit/KitJpegDecoder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const auto bitmap = KitDecodeJpeg(data, size);
  if (!bitmap) return 0;
  RequireWholeBitmap(*bitmap);
  const size_t words = static_cast<size_t>(bitmap->Width()) * bitmap->Height();
  for (size_t i = 0; i < words; ++i)
  {
    const uint32_t pixel = bitmap->Pixels()[i];
    Require(pixel >> 24 == 0xFF || pixel == 0,
            "a JPEG pixel is opaque, or 0 for an unconverted row");
  }
  return 0;
}

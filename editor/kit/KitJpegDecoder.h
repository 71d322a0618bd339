#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/kit/KitMemoryBitmap.h"

// Decodes JPEG bytes held in memory into opaque 32-bit pixels: three components
// as RGB, one as grey (g, g, g); rows of any other component count are 0 words.
// None for input shorter than 8 bytes, an image of more than 2^25 pixels, anything
// libjpeg rejects, or data that ends before the image does; nothing leaks then.
// When the memory for the decoding can't be had the result is none too, with
// outOfMemory set: the data may be good.
std::unique_ptr<KitMemoryBitmap> KitDecodeJpeg(const uint8_t* bytes, size_t size,
                                               bool* outOfMemory = nullptr);

// The size of the image the header describes, read without decoding the
// image data. False where decoding would fail on the header already.
bool KitReadJpegSize(const uint8_t* bytes, size_t size, KitSize& imageSize);

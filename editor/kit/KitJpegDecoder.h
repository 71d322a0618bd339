#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/kit/KitMemoryBitmap.h"

// Decodes JPEG bytes held in memory into opaque 32-bit pixels: three components
// as RGB, one as grey (g, g, g); rows of any other component count are 0 words.
// None for input shorter than 8 bytes, an image of more than 2^25 pixels, anything
// libjpeg rejects, or data that ends before the image does; nothing leaks then.
std::unique_ptr<KitMemoryBitmap> KitDecodeJpeg(const uint8_t* bytes, size_t size);

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/kit/KitMemoryBitmap.h"

// Decodes PNG bytes held in memory into 32-bit pixels with straight alpha; every
// colour type and bit depth comes out as 8-bit ARGB (RGB and grey opaque).
// None for input shorter than the 8-byte signature, a wrong signature, an
// image of more than 2^25 pixels, or anything libpng rejects (truncated or
// corrupt data); nothing leaks then.
std::unique_ptr<KitMemoryBitmap> KitDecodePng(const uint8_t* bytes, size_t size);

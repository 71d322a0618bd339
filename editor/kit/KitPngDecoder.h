#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/kit/KitMemoryBitmap.h"

// Decodes PNG bytes held in memory into 32-bit pixels with straight alpha; every
// colour type and bit depth comes out as 8-bit ARGB (RGB and grey opaque).
// None for input shorter than the 8-byte signature, a wrong signature, an
// image of more than 2^25 pixels, or anything libpng rejects (truncated or
// corrupt data); nothing leaks then. When the memory for the decoding can't be
// had the result is none too, with outOfMemory set: the data may be good.
std::unique_ptr<KitMemoryBitmap> KitDecodePng(const uint8_t* bytes, size_t size,
                                              bool* outOfMemory = nullptr);

// The width and height of the image header, read without decoding and without
// allocating. False for data that does not begin with the signature and a
// well-formed header chunk, or for an image the decoder would refuse as too large.
bool KitReadPngSize(const uint8_t* bytes, size_t size, KitSize& imageSize);

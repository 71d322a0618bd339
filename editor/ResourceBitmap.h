#pragma once

#include "editor/kit/KitBitmap.h"

#include <memory>

class KitMemoryBitmap;

// Decodes the module's bitmap resource with the id, choosing the decoder by the
// name's extension: "png" reads the resource of type "PNG", "jpg" or "jpeg" the
// one of type "JPG" (case does not matter). None for any other name, a missing
// or short resource, or data the decoder rejects; none with outOfMemory set
// when the decoding could not get its memory.
std::unique_ptr<KitMemoryBitmap> DecodeModuleBitmap(void* module, int id, const char* name,
                                                    bool* outOfMemory = nullptr);

// The size the same resource's image header gives, without decoding the
// pixels. False wherever DecodeModuleBitmap would fail before the image data.
bool ReadModuleBitmapSize(void* module, int id, const char* name, KitSize& imageSize);

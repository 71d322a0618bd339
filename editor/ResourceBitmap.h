#pragma once

#include <memory>

class KitMemoryBitmap;

// Decodes the module's bitmap resource with the id, choosing the decoder by the
// name's extension: "png" reads the resource of type "PNG", "jpg" or "jpeg" the
// one of type "JPG" (case does not matter). None for any other name, a missing
// or short resource, or data the decoder rejects.
std::unique_ptr<KitMemoryBitmap> DecodeModuleBitmap(void* module, int id, const char* name);

#include "editor/ResourceBitmap.h"

#include "core/TextCompare.h"
#include "editor/kit/KitJpegDecoder.h"
#include "editor/kit/KitPngDecoder.h"
#include "editor/ResourceLookup.h"

#include <cstring>

namespace
{

enum class ImageFormat
{
  None,
  Png,
  Jpeg
};

ImageFormat FormatOfName(const char* name)
{
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  if (!dot) return ImageFormat::None;
  const char* extension = dot + 1;
  if (EqualsIgnoringCase(extension, "png")) return ImageFormat::Png;
  if (EqualsIgnoringCase(extension, "jpg") || EqualsIgnoringCase(extension, "jpeg"))
    return ImageFormat::Jpeg;
  return ImageFormat::None;
}

constexpr size_t kShortestResource = 8;

// The resource's bytes in the format its name gives; none for an unknown
// format or a resource missing or too short to be an image.
ResourceBytes ImageBytes(void* module, int id, ImageFormat format)
{
  if (format == ImageFormat::None) return ResourceBytes{nullptr, 0};
  const ResourceBytes bytes =
      FindModuleResource(module, id, format == ImageFormat::Png ? "PNG" : "JPG");
  if (!bytes.data || bytes.size < kShortestResource) return ResourceBytes{nullptr, 0};
  return bytes;
}

} // namespace

std::unique_ptr<KitMemoryBitmap> DecodeModuleBitmap(void* module, int id, const char* name,
                                                    bool* outOfMemory)
{
  if (outOfMemory) *outOfMemory = false;
  const ImageFormat format = FormatOfName(name);
  const ResourceBytes bytes = ImageBytes(module, id, format);
  if (!bytes.data) return nullptr;
  return format == ImageFormat::Png ? KitDecodePng(bytes.data, bytes.size, outOfMemory)
                                    : KitDecodeJpeg(bytes.data, bytes.size, outOfMemory);
}

bool ReadModuleBitmapSize(void* module, int id, const char* name, KitSize& imageSize)
{
  const ImageFormat format = FormatOfName(name);
  const ResourceBytes bytes = ImageBytes(module, id, format);
  if (!bytes.data) return false;
  return format == ImageFormat::Png ? KitReadPngSize(bytes.data, bytes.size, imageSize)
                                    : KitReadJpegSize(bytes.data, bytes.size, imageSize);
}

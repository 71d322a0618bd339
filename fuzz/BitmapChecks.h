#pragma once

#include "fuzz/FuzzCheck.h"
#include "editor/kit/KitMemoryBitmap.h"

#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>

// A decoded bitmap owns width × height words, one row after the other, and
// every one of them can be read.
inline void RequireWholeBitmap(const KitMemoryBitmap& bitmap)
{
  Require(bitmap.Width() > 0 && bitmap.Height() > 0 && bitmap.Span() == bitmap.Width() &&
              bitmap.Pixels(),
          "a decoded bitmap has pixels");
  const size_t words = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
  Require(__sanitizer_get_allocated_size(bitmap.Pixels()) >= words * sizeof(uint32_t),
          "the pixel memory holds width × height words");
  uint32_t sum = 0;
  for (size_t i = 0; i < words; ++i) sum += bitmap.Pixels()[i];
  volatile uint32_t sink = sum;
  (void)sink;
}

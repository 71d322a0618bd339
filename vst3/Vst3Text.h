#pragma once

#include "vst3/Vst3Interface.h"

#include <cstddef>

// Our texts are ASCII; the interface's are UTF-16 or ASCII in fixed fields.

// Writes text into a field of units UTF-16 units (size bytes for ASCII),
// cut to fit, always terminated. A host's UTF-16 text as bytes: units
// above 0x7F become '?', so that no character outside ASCII can match one
// of ours; text may be null (the empty text).
inline void CopyToUtf16(vst3::char16* field, size_t units, const char* text)
{
  if (!field || units == 0) return;
  size_t i = 0;
  for (; text && text[i] && i + 1 < units; ++i)
    field[i] = static_cast<vst3::char16>(static_cast<unsigned char>(text[i]));
  field[i] = 0;
}

inline void CopyToAscii(vst3::char8* field, size_t size, const char* text)
{
  if (!field || size == 0) return;
  size_t i = 0;
  for (; text && text[i] && i + 1 < size; ++i) field[i] = text[i];
  field[i] = '\0';
}

inline void Utf16ToAscii(const vst3::char16* text, char* out, size_t size)
{
  if (!out || size == 0) return;
  size_t i = 0;
  for (; text && text[i] && i + 1 < size; ++i)
    out[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  out[i] = '\0';
}

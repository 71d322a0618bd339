#pragma once

#include "vst3/Vst3Interface.h"

#include <cstddef>

// Our texts are ASCII; the interface's are UTF-16 or ASCII in fixed fields.

// Writes text into a field of units UTF-16 units, cut to fit, always
// terminated.
void CopyToUtf16(vst3::char16* field, size_t units, const char* text);
// Writes text into a field of size bytes, cut to fit, always terminated.
void CopyToAscii(vst3::char8* field, size_t size, const char* text);
// A host's UTF-16 text as bytes: units above 0x7F become '?', so that no
// character outside ASCII can match one of ours. At most size - 1 units
// are taken; text may be null (the empty text).
void Utf16ToAscii(const vst3::char16* text, char* out, size_t size);

#pragma once

#include <cstddef>

// Copies text into a fixed field, cut to fieldSize - 1 characters and always
// NUL-terminated. No text (none) gives the empty text.
void CopyText(char* field, size_t fieldSize, const char* text);

template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
  CopyText(field, N, text);
}

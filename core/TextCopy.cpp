#include "core/TextCopy.h"

#include <cstring>

void CopyText(char* field, size_t fieldSize, const char* text)
{
  if (!field || fieldSize == 0) return;
  const size_t length = text ? strnlen(text, fieldSize - 1) : 0;
  if (length) std::memcpy(field, text, length);
  field[length] = '\0';
}

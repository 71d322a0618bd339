#pragma once

#include "core/HeapBuffer.h"

#include <cstddef>

// NUL-terminated text of any length.
class DynString
{
public:
  DynString();

  // The empty string reads as the empty text, never as none.
  const char* Get() const;
  size_t Length() const;

  // Both leave the text as it was when storage cannot be had.
  bool Set(const char* text);
  bool Append(const char* text);

private:
  HeapBuffer buffer;
};

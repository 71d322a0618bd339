#include "core/DynString.h"

#include <cstring>

DynString::DynString() : buffer(HeapBuffer::kTextGranularity) {}

const char* DynString::Get() const
{
  const char* text = static_cast<const char*>(buffer.Data());
  return text ? text : "";
}

size_t DynString::Length() const
{
  return buffer.Size() ? buffer.Size() - 1 : 0;
}

bool DynString::Set(const char* text)
{
  const size_t length = text ? std::strlen(text) : 0;
  if (length == 0) return buffer.Resize(0, true);
  if (!buffer.Resize(length + 1, true)) return false;
  std::memcpy(buffer.Data(), text, length + 1);
  return true;
}

bool DynString::Append(const char* text)
{
  const size_t added = text ? std::strlen(text) : 0;
  if (added == 0) return true;
  const size_t oldLength = Length();
  if (!buffer.Resize(oldLength + added + 1)) return false;
  std::memcpy(static_cast<char*>(buffer.Data()) + oldLength, text, added + 1);
  return true;
}

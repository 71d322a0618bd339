#include "core/IPresetSlot.h"

#include "core/TextCopy.h"

#include <cstdio>

IPresetSlot::IPresetSlot(int index)
{
  std::snprintf(name, sizeof name, "- %d -", index + 1);
}

void IPresetSlot::SetName(const char* text)
{
  CopyText(name, text);
}

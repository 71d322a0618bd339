#pragma once

#include "core/IStateChunk.h"

#include <cstddef>

// One preset: a name and a snapshot of every parameter value.
class IPresetSlot
{
public:
  static constexpr size_t kNameSize = 256;

  // index is 0-based; the slot's first name shows it 1-based.
  explicit IPresetSlot(int index);

  bool IsDefined() const { return defined; }
  void MarkDefined() { defined = true; }
  const char* Name() const { return name; }
  // Cut to the field.
  void SetName(const char* text);
  IStateChunk& Chunk() { return chunk; }
  const IStateChunk& Chunk() const { return chunk; }

private:
  bool defined = false;
  char name[kNameSize];
  IStateChunk chunk;
};

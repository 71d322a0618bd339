#pragma once

#include "core/HeapBuffer.h"

#include <cstring>

// List of pointers. The list owns its elements only where the owner says so
// by calling DeleteAll.
template <class T>
class PtrArray
{
public:
  int Size() const { return static_cast<int>(items.Size() / sizeof(T*)); }

  // None for an index out of range.
  T* Get(int index) const { return index >= 0 && index < Size() ? Items()[index] : nullptr; }

  bool Add(T* item)
  {
    const int count = Size();
    if (!items.Resize((count + 1) * sizeof(T*))) return false;
    Items()[count] = item;
    return true;
  }

  // Every element moves up by one.
  bool InsertFront(T* item)
  {
    const int count = Size();
    if (!items.Resize((count + 1) * sizeof(T*))) return false;
    std::memmove(Items() + 1, Items(), count * sizeof(T*));
    Items()[0] = item;
    return true;
  }

  void Clear() { items.Resize(0, true); }

  // Last to first; each element leaves the list before it is destroyed.
  void DeleteAll()
  {
    for (int count = Size(); count > 0; --count)
    {
      T* last = Items()[count - 1];
      items.Resize((count - 1) * sizeof(T*));
      delete last;
    }
    Clear();
  }

private:
  T** Items() const { return static_cast<T**>(const_cast<void*>(items.Data())); }

  HeapBuffer items;
};

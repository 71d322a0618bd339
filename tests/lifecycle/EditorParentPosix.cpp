#include "tests/lifecycle/EditorParent.h"

// The module's editor has no window natively.
void* EditorParent()
{
  return nullptr;
}

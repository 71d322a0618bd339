#include "tests/lifecycle/EditorParent.h"

#include "tests/windows/HostWindow.h"

void* EditorParent()
{
  return HostFrame(0);
}

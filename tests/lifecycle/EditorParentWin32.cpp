#include "tests/lifecycle/EditorParent.h"

#include "tests/support/win32/HostWindow.h"

void* EditorParent()
{
  return HostFrame(0);
}

#include "tests/lifecycle/EditorParent.h"

#include <windows.h>

// Never shown: editors open inside it without covering the screen that
// other test programs on the same display click and capture.
void* EditorParent()
{
  static const HWND parent =
      CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 260, nullptr, nullptr,
                      GetModuleHandleA(nullptr), nullptr);
  return parent;
}

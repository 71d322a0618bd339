// effEditOpen on Windows when the memory for the bitmaps can't be had: the
// host hears 0 and finds no editor window, and a later open shows the panel.
#include "plug/velmarra.h"
#include "tests/support/FailingAllocator.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr const char* kEditorClass = "IPlugWndClass";

[[noreturn]] void Fail(const char* why)
{
  std::fprintf(stderr, "%s\n", why);
  std::exit(1);
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, void* ptr = nullptr)
{
  return effect->dispatcher(effect, opcode, 0, 0, ptr, 0.0f);
}

// In a fresh process, where nothing is decoded yet.
void OpenEditorFailing(long n)
{
  velmarra plug(nullptr);
  AEffect* effect = plug.Effect();
  const HWND host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 260,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!host) Fail("no host window");
  FailingAllocator::Arm(n);
  const VstIntPtr opened = Dispatch(effect, effEditOpen, host);
  const FailingAllocator::Record record = FailingAllocator::Disarm();
  if (!record.failed) Fail("the failing allocation was never reached");
  if (opened != 0) Fail("effEditOpen answered 1 without the bitmaps");
  if (FindWindowExA(host, nullptr, kEditorClass, nullptr)) Fail("an editor window without bitmaps");

  if (Dispatch(effect, effEditOpen, host) != 1) Fail("no editor once memory is back");
  if (!FindWindowExA(host, nullptr, kEditorClass, nullptr)) Fail("effEditOpen showed no window");
  Dispatch(effect, effEditClose);
  DestroyWindow(host);
  std::exit(0);
}

} // namespace

// Only operator new fails here: the bitmaps' objects and pixels, two per
// bitmap of the four.
TEST(EditorOpenWithoutMemoryDeathTest, AnswersZeroAndOpensLater)
{
  for (long n = 1; n <= 8; ++n)
  {
    SCOPED_TRACE("allocation " + std::to_string(n));
    EXPECT_EXIT(OpenEditorFailing(n), ::testing::ExitedWithCode(0), "");
  }
}

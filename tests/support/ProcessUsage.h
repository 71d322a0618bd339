// What the process holds at one moment: heap, private memory, handles and
// window-system objects, so a test can tell a leak from a steady state. The
// platform parts live in ProcessUsagePosix.cpp and ProcessUsageWin32.cpp.
#pragma once

#include <string>

// AddressSanitizer keeps freed blocks in quarantine and pads every block, so
// heap figures under it say nothing about the program's own use.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEL_UNDER_ASAN 1
#endif
#endif
#ifndef ORVEL_UNDER_ASAN
#define ORVEL_UNDER_ASAN 0
#endif

struct ProcessUsage
{
  // Bytes in live heap blocks: malloc's in-use total on Linux, the busy
  // blocks of every process heap on Windows.
  long long heapBytes = 0;
  // Committed private memory (Windows only; 0 elsewhere).
  long long privateBytes = 0;
  // Open kernel handles, GDI objects and USER objects (Windows only).
  int handles = 0;
  int gdiObjects = 0;
  int userObjects = 0;

  static ProcessUsage Now();
  // Whether the dynamic library loaded from path is still mapped.
  static bool HasModule(const std::string& path);
  // One line of the figures, for the test's log.
  std::string Describe() const;
};

#pragma once

#include <dirent.h>
#include <malloc.h>

// What an editor's open and close cycles could leave behind in the process:
// open files (connections to the server among them) and heap in use.

// malloc keeps what it has grown to in its arenas, so a few blocks may come
// and go without a leak; a leak of 100 bytes a cycle over 200 cycles would
// not pass this.
constexpr long long kHeapTolerance = 16 * 1024;

inline int OpenFileCount()
{
  int count = 0;
  if (DIR* fds = opendir("/proc/self/fd"))
  {
    while (readdir(fds)) ++count;
    closedir(fds);
  }
  return count;
}

inline long long HeapInUse()
{
  return static_cast<long long>(mallinfo2().uordblks);
}

#include "tests/x11/ProcessResources.h"

#include <dirent.h>
#include <malloc.h>

int OpenFileCount()
{
  int count = 0;
  if (DIR* fds = opendir("/proc/self/fd"))
  {
    while (readdir(fds)) ++count;
    closedir(fds);
  }
  return count;
}

long long HeapInUse()
{
  return static_cast<long long>(mallinfo2().uordblks);
}

#include "tests/resources/TestModule.h"

void* TestModule()
{
  // Any value: the table lookup must not depend on it.
  static int unused;
  return &unused;
}

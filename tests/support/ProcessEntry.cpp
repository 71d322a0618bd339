#include "tests/support/ProcessEntry.h"

const char* NameOf(ProcessEntry entry)
{
  switch (entry)
  {
    case ProcessEntry::Replacing: return "processReplacing";
    case ProcessEntry::Adding: return "process";
    case ProcessEntry::Double: return "processDoubleReplacing";
  }
  return "?";
}

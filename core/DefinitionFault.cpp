#include "core/DefinitionFault.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void StopOnDefinitionFault(const char* format, ...)
{
  std::va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  std::abort();
}

#include "host/Vst3HostApplication.h"

using namespace vst3;

tresult Vst3HostApplication::getName(String128 name)
{
  if (!name) return kInvalidArgument;
  const char text[] = "orvel-host";
  for (size_t i = 0; i < sizeof text; ++i) name[i] = static_cast<char16>(text[i]);
  return kResultOk;
}

tresult Vst3HostApplication::createInstance(TUID, TUID, void** obj)
{
  if (obj) *obj = nullptr;
  return kNotImplemented;
}

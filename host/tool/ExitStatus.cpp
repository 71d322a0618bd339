#include "host/tool/ExitStatus.h"

namespace
{

int Say(std::ostream& err, const std::string& message, ExitStatus status)
{
  err << "orvel-host: " << message << '\n';
  return status;
}

} // namespace

int Fail(std::ostream& err, const std::string& message)
{
  return Say(err, message, kExitFailure);
}

int Refuse(std::ostream& err, const std::string& message)
{
  return Say(err, message, kExitUsage);
}

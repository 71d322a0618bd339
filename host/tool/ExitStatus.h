// The exit statuses of orvel-host, and the two ways a command ends with a
// message on err.
#pragma once

#include <ostream>
#include <string>

enum ExitStatus
{
  kExitSuccess = 0,
  kExitFailure = 1,
  kExitUsage = 2
};

// "orvel-host: message", then kExitFailure: the work could not be done.
int Fail(std::ostream& err, const std::string& message);
// "orvel-host: message", then kExitUsage: the user asked for what cannot be.
int Refuse(std::ostream& err, const std::string& message);

#include "tests/x11/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace
{
constexpr unsigned kChildSeconds = 60;
} // namespace

std::string OutcomeInChild(const std::function<int()>& body)
{
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return "not started";
  if (child == 0)
  {
    alarm(kChildSeconds);
    const int code = body();
    std::fflush(nullptr);
    // No exit handlers: they belong to the test program.
    _exit(code);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return "lost";
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "exited with " + std::to_string(WEXITSTATUS(status));
}

#include "tests/x11/PrivateServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{

constexpr int kNumbersTried = 40;
constexpr int kNumberWithoutDisplay = 90;
constexpr int kStartPolls = 100;
constexpr auto kStartPoll = std::chrono::milliseconds(50);

bool Exists(const std::string& path)
{
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

int OwnDisplayNumber()
{
  const char* display = std::getenv("DISPLAY");
  return display && display[0] == ':' ? std::atoi(display + 1) : kNumberWithoutDisplay;
}

} // namespace

PrivateServer::PrivateServer()
{
  const int own = OwnDisplayNumber();
  for (int n = own + 1; n <= own + kNumbersTried && !Running(); ++n)
  {
    const std::string number = std::to_string(n);
    if (Exists("/tmp/.X" + number + "-lock") || Exists("/tmp/.X11-unix/X" + number)) continue;
    Start(n);
  }
}

PrivateServer::~PrivateServer()
{
  Kill();
}

// False when the server did not come up there: another took the number
// first.
bool PrivateServer::Start(int number)
{
  const std::string display = ":" + std::to_string(number);
  const pid_t server = fork();
  if (server < 0) return false;
  if (server == 0)
  {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  // Up when its socket is there.
  for (int poll = 0; poll < kStartPolls; ++poll)
  {
    if (waitpid(server, nullptr, WNOHANG) == server) return false;
    if (Exists(socket))
    {
      pid = server;
      name = display;
      return true;
    }
    std::this_thread::sleep_for(kStartPoll);
  }
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  return false;
}

// A killed server leaves its lock and socket behind; they are ours to clear.
void PrivateServer::Kill()
{
  if (!Running()) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
  unlink(("/tmp/.X" + name.substr(1) + "-lock").c_str());
  unlink(("/tmp/.X11-unix/X" + name.substr(1)).c_str());
}

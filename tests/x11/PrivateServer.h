#pragma once

#include <sys/types.h>

#include <string>

// An Xvfb of the test's own, on the first free display number above the one
// the test runs on, for a case that kills the server. Stopped with the
// object if it still runs.
class PrivateServer
{
public:
  PrivateServer();
  ~PrivateServer();
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  bool Running() const { return pid > 0; }
  // The display's name, as DISPLAY takes it.
  const std::string& Name() const { return name; }
  // Kills the server at once, as a crash would end it, and waits for it.
  void Kill();

private:
  bool Start(int number);

  pid_t pid = -1;
  std::string name;
};

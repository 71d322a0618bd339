// orvel-host: a small command-line VST 2.4, VST3, CLAP and LV2 host.
#include "host/tool/CommandLine.h"
#include "host/tool/Commands.h"

#include <unistd.h>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
  CommandLine commandLine;
  if (!commandLine.Parse(std::vector<std::string>(argv + 1, argv + argc)))
  {
    std::cerr << "orvel-host: " << commandLine.ErrorLine() << '\n';
    return kExitUsage;
  }
  try
  {
    const Options& options = commandLine.Parsed();
    return RunCommand(options, Console::For(options, isatty(STDERR_FILENO) == 1), std::cout,
                      std::cerr);
  }
  catch (const std::exception& e)
  {
    // Only the standard library throws here, for example when memory runs out.
    std::cerr << "orvel-host: " << e.what() << '\n';
    return kExitFailure;
  }
}

#include "host/tool/Commands.h"

#include "host/tool/DistortionCommand.h"
#include "host/tool/InfoCommand.h"
#include "host/tool/LoadStateCommand.h"
#include "host/tool/RenderCommand.h"
#include "host/tool/ResponseCommand.h"
#include "host/tool/SaveStateCommand.h"

#include <sstream>

int RunCommand(const Options& options, const Console& console, std::ostream& out, std::ostream& err)
{
  if (options.help)
  {
    out << CommandLine::Usage(options.command);
    return kExitSuccess;
  }
  // What is only told, not warned of, goes nowhere unless someone watches.
  std::ostringstream unheard;
  std::ostream& notes = console.notes ? err : unheard;
  switch (options.command)
  {
    case Command::Help: out << CommandLine::Usage(); return kExitSuccess;
    case Command::Version: out << "orvel-host " ORVEL_HOST_VERSION "\n"; return kExitSuccess;
    case Command::Info: return InfoCommand(options, out, err, notes).Run();
    case Command::Render: return RenderCommand(options, out, err, notes, console.progress).Run();
    case Command::SaveState: return SaveStateCommand(options, out, err, notes).Run();
    case Command::LoadState: return LoadStateCommand(options, out, err, notes).Run();
    case Command::Response: return ResponseCommand(options, out, err, notes).Run();
    case Command::Distortion: return DistortionCommand(options, out, err, notes).Run();
  }
  return kExitUsage;
}

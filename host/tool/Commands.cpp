#include "host/tool/Commands.h"

#include "host/tool/DistortionCommand.h"
#include "host/tool/InfoCommand.h"
#include "host/tool/LoadStateCommand.h"
#include "host/tool/RenderCommand.h"
#include "host/tool/ResponseCommand.h"
#include "host/tool/SaveStateCommand.h"

int RunCommand(const Options& options, std::ostream& out, std::ostream& err)
{
  if (options.help)
  {
    out << CommandLine::Usage(options.command);
    return kExitSuccess;
  }
  switch (options.command)
  {
    case Command::Help: out << CommandLine::Usage(); return kExitSuccess;
    case Command::Info: return InfoCommand(options, out, err).Run();
    case Command::Render: return RenderCommand(options, err).Run();
    case Command::SaveState: return SaveStateCommand(options, out, err).Run();
    case Command::LoadState: return LoadStateCommand(options, out, err).Run();
    case Command::Response: return ResponseCommand(options, out, err).Run();
    case Command::Distortion: return DistortionCommand(options, out, err).Run();
  }
  return kExitUsage;
}

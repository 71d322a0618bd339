#include "host/tool/SaveStateCommand.h"

#include "host/VstPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/FileBytes.h"
#include "host/tool/OutputFile.h"
#include "host/tool/ParameterState.h"
#include "host/tool/PluginSetup.h"

namespace
{

constexpr std::size_t kProgramNameLength = 24;

} // namespace

SaveStateCommand::SaveStateCommand(const Options& given, std::ostream& output, std::ostream& errors,
                                   std::ostream& noted)
  : options(given), out(output), err(errors), notes(noted)
{
}

int SaveStateCommand::Run()
{
  const std::string& path = options.files[0];
  if (std::optional<std::string> clash =
          OutputFile::Overwrites(path, {{"the module", options.module}}))
    return Refuse(err, *clash);
  if (options.programName && options.programName->size() > kProgramNameLength)
    return Refuse(err, "--name takes at most " + std::to_string(kProgramNameLength) +
                           " characters, the length of a VST 2.4 program name");
  int status = kExitSuccess;
  std::unique_ptr<HostedPlugin> plugin =
      PluginSetup::Start(options.module, options.settings, PluginSetup::kDefaultSampleRate,
                         PluginSetup::kDefaultBlockSize, err, notes, status);
  if (!plugin) return status;
  auto* vst = dynamic_cast<VstPlugin*>(plugin.get());
  if (options.programName)
  {
    if (!vst)
      return Refuse(err, "--name names a VST 2.4 program; this plug-in is " + plugin->FormatName());
    vst->SetProgramName(*options.programName);
  }
  if (std::optional<PresetForm> form = PresetFile::FormOf(path))
  {
    if (!vst) return Refuse(err, path + ": .fxp and .fxb files hold VST 2.4 state only");
    return SavePreset(*vst, *form, path);
  }
  return SaveRawState(*plugin, path);
}

int SaveStateCommand::SavePreset(VstPlugin& plugin, PresetForm form, const std::string& path)
{
  std::vector<std::uint8_t> bytes = PresetFile::Write(plugin, form);
  std::string error;
  if (!FileBytes::Write(path, bytes, error)) return Fail(err, error);
  bool chunk = plugin.HasFlag(effFlagsProgramChunks);
  out << "saved the " << (form == PresetForm::Program ? "program" : "bank") << " as "
      << (form == PresetForm::Program ? (chunk ? "FPCh" : "FxCk") : (chunk ? "FBCh" : "FxBk"))
      << " (" << bytes.size() << " bytes) to " << path << '\n';
  return kExitSuccess;
}

int SaveStateCommand::SaveRawState(HostedPlugin& plugin, const std::string& path)
{
  // A VST 2.4 plug-in's raw state is its bank chunk.
  auto* vst = dynamic_cast<VstPlugin*>(&plugin);
  std::vector<std::uint8_t> chunk = vst ? vst->GetChunk(ChunkKind::Bank) : plugin.SaveStateBytes();
  std::string error;
  if (chunk.empty())
  {
    // What a host keeps of a plug-in without a chunk: its parameter values.
    if (!FileBytes::Write(path, ParameterState::Write(plugin), error)) return Fail(err, error);
    out << "the plug-in gives no state chunk; saved its " << plugin.ParameterCount()
        << " parameter values to " << path << '\n';
    return kExitSuccess;
  }
  if (!FileBytes::Write(path, chunk, error)) return Fail(err, error);
  out << "saved " << chunk.size() << " bytes of state to " << path << '\n';
  return kExitSuccess;
}

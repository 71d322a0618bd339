#include "host/tool/LoadStateCommand.h"

#include "host/VstPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/FileBytes.h"
#include "host/tool/Listing.h"
#include "host/tool/ParameterState.h"
#include "host/tool/PluginSetup.h"

LoadStateCommand::LoadStateCommand(const Options& given, std::ostream& output, std::ostream& errors)
  : options(given), out(output), err(errors)
{
}

int LoadStateCommand::Run()
{
  const std::string& path = options.files[0];
  std::string error;
  std::optional<std::vector<std::uint8_t>> state = FileBytes::Read(path, error);
  if (!state) return Fail(err, error);
  int status = kExitSuccess;
  std::unique_ptr<HostedPlugin> plugin =
      PluginSetup::Start(options.module, options.settings, PluginSetup::kDefaultSampleRate,
                         PluginSetup::kDefaultBlockSize, err, status);
  if (!plugin) return status;
  std::optional<PresetForm> form = PresetFile::FormOf(path);
  auto* vst = dynamic_cast<VstPlugin*>(plugin.get());
  if (form && !vst) return Refuse(err, path + ": .fxp and .fxb files hold VST 2.4 state only");
  if (form)
    status = LoadPreset(*vst, *form, *state, path);
  else
    status = LoadRawState(*plugin, *state, path);
  if (status != kExitSuccess) return status;
  Listing::Parameters(out, *plugin);
  out << '\n';
  Listing::Presets(out, *plugin);
  return kExitSuccess;
}

int LoadStateCommand::LoadPreset(VstPlugin& plugin, PresetForm form,
                                 const std::vector<std::uint8_t>& bytes, const std::string& path)
{
  std::string error;
  switch (PresetFile::Load(plugin, form, bytes, error))
  {
    case PresetOutcome::Loaded: break;
    case PresetOutcome::ForAnotherPlugin: return Refuse(err, path + " " + error);
    case PresetOutcome::Unreadable:
    case PresetOutcome::NotTaken: return Fail(err, path + " " + error);
  }
  out << "loaded the " << (form == PresetForm::Program ? "program" : "bank") << " from " << path
      << "\n\n";
  return kExitSuccess;
}

int LoadStateCommand::LoadRawState(HostedPlugin& plugin, const std::vector<std::uint8_t>& state,
                                   const std::string& path)
{
  if (ParameterState::Marks(state))
  {
    std::string error;
    if (!ParameterState::Apply(plugin, state, error)) return Refuse(err, path + ": " + error);
    out << "loaded the parameter values from " << path << "\n\n";
    return kExitSuccess;
  }
  // A VST 2.4 plug-in's raw state is its bank chunk.
  auto* vst = dynamic_cast<VstPlugin*>(&plugin);
  if (vst ? vst->SetChunk(ChunkKind::Bank, state) == 0 : !plugin.LoadStateBytes(state))
    return Fail(err, "the plug-in did not accept the state in " + path);
  out << "loaded " << state.size() << " bytes of state from " << path << "\n\n";
  return kExitSuccess;
}

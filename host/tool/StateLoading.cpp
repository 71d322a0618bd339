#include "host/tool/StateLoading.h"

#include "host/VstPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/FileBytes.h"
#include "host/tool/ParameterState.h"
#include "host/tool/PresetFile.h"

namespace
{

int LoadPreset(VstPlugin& plugin, PresetForm form, const std::string& path,
               const std::vector<std::uint8_t>& bytes, std::ostream& err, std::string& loaded)
{
  std::string error;
  switch (PresetFile::Load(plugin, form, bytes, error))
  {
    case PresetOutcome::Loaded: break;
    case PresetOutcome::ForAnotherPlugin: return Refuse(err, path + " " + error);
    case PresetOutcome::Unreadable:
    case PresetOutcome::NotTaken: return Fail(err, path + " " + error);
  }
  loaded = std::string(form == PresetForm::Program ? "the program" : "the bank") + " from " + path;
  return kExitSuccess;
}

int LoadRawState(HostedPlugin& plugin, const std::string& path,
                 const std::vector<std::uint8_t>& state, std::ostream& err, std::string& loaded)
{
  if (ParameterState::Marks(state))
  {
    std::string error;
    if (!ParameterState::Apply(plugin, state, error)) return Refuse(err, path + ": " + error);
    loaded = "the parameter values from " + path;
    return kExitSuccess;
  }
  // A VST 2.4 plug-in's raw state is its bank chunk.
  auto* vst = dynamic_cast<VstPlugin*>(&plugin);
  if (vst ? vst->SetChunk(ChunkKind::Bank, state) == 0 : !plugin.LoadStateBytes(state))
    return Fail(err, "the plug-in did not accept the state in " + path);
  loaded = std::to_string(state.size()) + " bytes of state from " + path;
  return kExitSuccess;
}

} // namespace

int StateLoading::Load(HostedPlugin& plugin, const std::string& path,
                       const std::vector<std::uint8_t>& bytes, std::ostream& err,
                       std::string& loaded)
{
  std::optional<PresetForm> form = PresetFile::FormOf(path);
  if (!form) return LoadRawState(plugin, path, bytes, err, loaded);
  auto* vst = dynamic_cast<VstPlugin*>(&plugin);
  if (!vst) return Refuse(err, path + ": .fxp and .fxb files hold VST 2.4 state only");
  return LoadPreset(*vst, *form, path, bytes, err, loaded);
}

int StateLoading::Load(HostedPlugin& plugin, const std::string& path, std::ostream& err,
                       std::string& loaded)
{
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = FileBytes::Read(path, error);
  if (!bytes) return Fail(err, error);
  return Load(plugin, path, *bytes, err, loaded);
}

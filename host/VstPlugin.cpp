#include "host/VstPlugin.h"

#include "host/CallbackRouter.h"

namespace
{

// Larger than any text the interface allows, so a plug-in that writes past
// the nominal lengths still stays inside it.
constexpr std::size_t kTextBuffer = 1024;

VstIntPtr ChunkIndex(ChunkKind kind)
{
  return kind == ChunkKind::Bank ? 0 : 1;
}

} // namespace

std::unique_ptr<VstPlugin> VstPlugin::Create(std::shared_ptr<const VstModule> module,
                                             std::string& error)
{
  std::unique_ptr<VstPlugin> plugin(new VstPlugin(std::move(module)));
  AEffect* effect = nullptr;
  {
    CallbackRouter::EntryScope entry(plugin->host);
    effect = plugin->module->Entry()(&CallbackRouter::Callback);
  }
  if (!effect)
  {
    error = plugin->module->Path() + ": the entry " + plugin->module->EntryName() +
            " returned no effect";
    return nullptr;
  }
  // A record without the magic is not an effect: nothing in it may be called.
  if (effect->magic != kEffectMagic || !effect->dispatcher)
  {
    error = plugin->module->Path() + ": the entry returned a record that is not a VST 2.4 effect";
    return nullptr;
  }
  plugin->effect = effect;
  CallbackRouter::Register(effect, &plugin->host);
  return plugin;
}

std::unique_ptr<VstPlugin> VstPlugin::Load(const std::string& path, std::string& error)
{
  std::shared_ptr<VstModule> module = VstModule::Load(path, error);
  return module ? Create(module, error) : nullptr;
}

VstPlugin::~VstPlugin()
{
  if (!effect) return;
  if (mainsOn) SetMainsOn(false);
  Dispatch(effClose);
  CallbackRouter::Unregister(effect);
}

VstIntPtr VstPlugin::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt)
{
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void VstPlugin::Open()
{
  Dispatch(effOpen);
}

void VstPlugin::SetSampleRate(double rate)
{
  host.SetSampleRate(rate);
  Dispatch(effSetSampleRate, 0, 0, nullptr, float(rate));
}

void VstPlugin::SetBlockSize(int frames)
{
  host.SetBlockSize(frames);
  Dispatch(effSetBlockSize, 0, frames);
}

void VstPlugin::SetMainsOn(bool on)
{
  Dispatch(effMainsChanged, 0, on ? 1 : 0);
  mainsOn = on;
}

void VstPlugin::Prepare(double rate, int blockSize)
{
  Open();
  SetSampleRate(rate);
  SetBlockSize(blockSize);
}

bool VstPlugin::Process(float** inputs, float** outputs, int frames)
{
  if (!effect->process) return false;
  effect->process(effect, inputs, outputs, frames);
  return true;
}

bool VstPlugin::ProcessReplacing(float** inputs, float** outputs, int frames)
{
  if (!effect->processReplacing) return false;
  effect->processReplacing(effect, inputs, outputs, frames);
  return true;
}

bool VstPlugin::ProcessDoubleReplacing(double** inputs, double** outputs, int frames)
{
  if (!effect->processDoubleReplacing) return false;
  effect->processDoubleReplacing(effect, inputs, outputs, frames);
  return true;
}

float VstPlugin::GetParameter(int index)
{
  return effect->getParameter ? effect->getParameter(effect, index) : 0.0f;
}

void VstPlugin::SetParameter(int index, float normalised)
{
  if (effect->setParameter) effect->setParameter(effect, index, normalised);
}

std::string VstPlugin::TextOf(VstInt32 opcode, VstInt32 index)
{
  char text[kTextBuffer] = {};
  Dispatch(opcode, index, 0, text);
  text[kTextBuffer - 1] = 0;
  return text;
}

std::string VstPlugin::ParameterName(int index)
{
  return TextOf(effGetParamName, index);
}

std::string VstPlugin::ParameterLabel(int index)
{
  return TextOf(effGetParamLabel, index);
}

std::string VstPlugin::ParameterDisplay(int index)
{
  return TextOf(effGetParamDisplay, index);
}

int VstPlugin::Program()
{
  return int(Dispatch(effGetProgram));
}

void VstPlugin::SetProgram(int index)
{
  Dispatch(effSetProgram, 0, index);
}

std::string VstPlugin::ProgramName()
{
  return TextOf(effGetProgramName);
}

void VstPlugin::SetProgramName(const std::string& name)
{
  std::string copy = name;
  Dispatch(effSetProgramName, 0, 0, copy.data());
}

std::string VstPlugin::ProgramNameIndexed(int index)
{
  return TextOf(effGetProgramNameIndexed, index);
}

std::vector<std::uint8_t> VstPlugin::GetChunk(ChunkKind kind)
{
  void* data = nullptr;
  VstIntPtr size = Dispatch(effGetChunk, VstInt32(ChunkIndex(kind)), 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

VstIntPtr VstPlugin::SetChunk(ChunkKind kind, const std::vector<std::uint8_t>& bytes)
{
  // The plug-in may keep or modify what it is handed only during the call.
  std::vector<std::uint8_t> copy = bytes;
  return Dispatch(effSetChunk, VstInt32(ChunkIndex(kind)), VstIntPtr(copy.size()), copy.data());
}

std::string VstPlugin::EffectName()
{
  return TextOf(effGetEffectName);
}

std::string VstPlugin::VendorString()
{
  return TextOf(effGetVendorString);
}

std::string VstPlugin::ProductString()
{
  return TextOf(effGetProductString);
}

VstIntPtr VstPlugin::VendorVersion()
{
  return Dispatch(effGetVendorVersion);
}

VstIntPtr VstPlugin::VstVersion()
{
  return Dispatch(effGetVstVersion);
}

VstIntPtr VstPlugin::PlugCategory()
{
  return Dispatch(effGetPlugCategory);
}

VstIntPtr VstPlugin::CanDo(const std::string& capability)
{
  std::string copy = capability;
  return Dispatch(effCanDo, 0, 0, copy.data());
}

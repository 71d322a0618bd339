#include "host/VstPlugin.h"

#include "host/CallbackRouter.h"

#include <algorithm>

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

bool VstPlugin::ProcessesDoubles()
{
  return HasFlag(effFlagsCanDoubleReplacing) && effect->processDoubleReplacing;
}

std::string VstPlugin::ProgramNameAt(int index)
{
  std::string name = ProgramNameIndexed(index);
  if (name.empty() && index == Program()) name = ProgramName();
  return name;
}

std::string VstPlugin::VersionText()
{
  const int version = Version();
  return std::to_string(version / 10000) + "." + std::to_string(version / 100 % 100) + "." +
         std::to_string(version % 100);
}

bool VstPlugin::Start(double rate, int maxBlock, int channels)
{
  Prepare(rate, maxBlock);
  SetMainsOn(true);
  startedChannels = channels;
  VstSpeakerArrangement in{}, out{};
  in.numChannels = channels;
  out.numChannels = channels;
  return Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out) == 1;
}

// A VST 2.4 host times nothing within a block: it splits the block.
template <class Sample, class Run>
bool VstPlugin::ProcessSplit(Sample** inputs, Sample** outputs, int frames,
                             const HostedChange* changes, int changeCount, Run run)
{
  const int inCount = startedChannels ? startedChannels : NumInputs();
  const int outCount = startedChannels ? startedChannels : NumOutputs();
  std::vector<Sample*> in, out;
  if (inputs) in.assign(inputs, inputs + inCount);
  if (outputs) out.assign(outputs, outputs + outCount);
  int done = 0;
  bool ok = true;
  auto runTo = [&](int end)
  {
    if (end <= done) return;
    std::vector<Sample*> inAt = in, outAt = out;
    for (Sample*& p : inAt) p = p ? p + done : p;
    for (Sample*& p : outAt) p = p ? p + done : p;
    ok = run(inAt.data(), outAt.data(), end - done) && ok;
    done = end;
  };
  for (int i = 0; i < changeCount; ++i)
  {
    runTo(std::min(std::max(changes[i].offset, done), frames));
    SetNormalizedValue(changes[i].paramIndex, changes[i].normalizedValue);
  }
  runTo(frames);
  host.AdvanceTransport(frames);
  return ok;
}

bool VstPlugin::ProcessFloat(float** inputs, float** outputs, int frames,
                             const HostedChange* changes, int changeCount)
{
  const bool adding = !HasFlag(effFlagsCanReplacing) || !effect->processReplacing;
  return ProcessSplit(inputs, outputs, frames, changes, changeCount,
                      [this, adding](float** i, float** o, int n)
                      {
                        if (!adding) return ProcessReplacing(i, o, n);
                        for (int c = 0; c < (startedChannels ? startedChannels : NumOutputs()); ++c)
                          std::fill(o[c], o[c] + n, 0.0f);
                        return Process(i, o, n);
                      });
}

bool VstPlugin::ProcessDouble(double** inputs, double** outputs, int frames,
                              const HostedChange* changes, int changeCount)
{
  return ProcessSplit(inputs, outputs, frames, changes, changeCount,
                      [this](double** i, double** o, int n)
                      { return ProcessDoubleReplacing(i, o, n); });
}

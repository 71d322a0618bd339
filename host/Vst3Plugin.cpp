#include "host/Vst3Plugin.h"

#include "host/Vst3MemoryStream.h"
#include "vst3/Vst3Text.h"

#include <cstring>

using namespace vst3;

namespace
{

constexpr size_t kString128Units = 128;

std::string FromUtf16(const char16* text)
{
  char bytes[kString128Units];
  Utf16ToAscii(text, bytes, sizeof bytes);
  return bytes;
}

template <class Interface>
Interface* Query(FUnknown* object)
{
  void* found = nullptr;
  if (!object || object->queryInterface(Interface::kIid.bytes, &found) != kResultOk) return nullptr;
  return static_cast<Interface*>(found);
}

template <class Interface>
void Release(Interface*& object)
{
  if (object) object->release();
  object = nullptr;
}

} // namespace

std::unique_ptr<Vst3Plugin> Vst3Plugin::Load(const std::string& bundlePath, std::string& error)
{
  std::shared_ptr<Vst3Module> module = Vst3Module::Load(bundlePath, error);
  return module ? Create(std::move(module), error) : nullptr;
}

std::unique_ptr<Vst3Plugin> Vst3Plugin::Create(std::shared_ptr<Vst3Module> module,
                                               std::string& error)
{
  std::unique_ptr<Vst3Plugin> plugin(new Vst3Plugin(std::move(module)));
  if (!plugin->MakeObjects(error) || !plugin->Connect(error)) return nullptr;
  plugin->ReadParameterIds();
  if (!plugin->SyncControllerToProcessor())
  {
    error = "the controller does not take the processor's state";
    return nullptr;
  }
  return plugin;
}

bool Vst3Plugin::MakeObjects(std::string& error)
{
  PClassInfo info{};
  if (!module->FindProcessorClass(info))
  {
    error = module->Path() + " has no audio effect class";
    return false;
  }
  if (auto* factory2 = Query<IPluginFactory2>(module->Factory()))
  {
    for (int32 i = 0; i < factory2->countClasses(); ++i)
      if (factory2->getClassInfo2(i, &classInfo) == kResultOk &&
          std::memcmp(classInfo.cid, info.cid, sizeof info.cid) == 0)
        break;
    factory2->release();
  }
  void* made = nullptr;
  if (module->Factory()->createInstance(info.cid, IComponent::kIid.bytes, &made) != kResultOk)
  {
    error = "the factory makes no processor";
    return false;
  }
  component = static_cast<IComponent*>(made);
  if (component->initialize(&hostApplication) != kResultOk)
  {
    Release(component);
    error = "the processor does not initialize";
    return false;
  }
  processor = Query<IAudioProcessor>(component);
  TUID controllerCid{};
  made = nullptr;
  if (!processor || component->getControllerClassId(controllerCid) != kResultOk ||
      module->Factory()->createInstance(controllerCid, IEditController::kIid.bytes, &made) !=
          kResultOk)
  {
    error = "no audio processor or no edit controller";
    return false;
  }
  controller = static_cast<IEditController*>(made);
  if (controller->initialize(&hostApplication) != kResultOk)
  {
    Release(controller);
    error = "the controller does not initialize";
    return false;
  }
  unitInfo = Query<IUnitInfo>(controller);
  controller->setComponentHandler(&handler);
  return true;
}

bool Vst3Plugin::Connect(std::string& error)
{
  componentPoint = Query<IConnectionPoint>(component);
  controllerPoint = Query<IConnectionPoint>(controller);
  if (!componentPoint || !controllerPoint)
  {
    error = "processor or controller has no connection point";
    return false;
  }
  toController = std::make_unique<Vst3ConnectionProxy>(controllerPoint);
  toComponent = std::make_unique<Vst3ConnectionProxy>(componentPoint);
  connected = componentPoint->connect(toController.get()) == kResultOk &&
              controllerPoint->connect(toComponent.get()) == kResultOk;
  if (!connected) error = "processor and controller do not connect";
  return connected;
}

void Vst3Plugin::ReadParameterIds()
{
  const int32 count = controller->getParameterCount();
  for (int32 i = 0; i < count; ++i)
  {
    ParameterInfo info{};
    if (controller->getParameterInfo(i, &info) != kResultOk) continue;
    if (info.flags & kIsProgramChange)
    {
      programParameterId = info.id;
      programCount = info.stepCount + 1;
    }
    else
    {
      parameterIds.push_back(info.id);
    }
  }
}

bool Vst3Plugin::SyncControllerToProcessor()
{
  Vst3MemoryStream state;
  if (component->getState(&state) != kResultOk) return false;
  state.seek(0, kIBSeekSet, nullptr);
  return controller->setComponentState(&state) == kResultOk;
}

Vst3Plugin::~Vst3Plugin()
{
  TakeDown();
}

void Vst3Plugin::TakeDown()
{
  CloseEditor();
  if (processor) Deactivate();
  if (connected)
  {
    componentPoint->disconnect(toController.get());
    controllerPoint->disconnect(toComponent.get());
  }
  Release(componentPoint);
  Release(controllerPoint);
  Release(unitInfo);
  if (controller)
  {
    controller->setComponentHandler(nullptr);
    controller->terminate();
  }
  if (component) component->terminate();
  Release(controller);
  Release(processor);
  Release(component);
}

std::string Vst3Plugin::Name()
{
  return classInfo.name;
}

std::string Vst3Plugin::Vendor()
{
  return classInfo.vendor;
}

std::string Vst3Plugin::VersionText()
{
  return classInfo.version;
}

ParameterInfo Vst3Plugin::InfoOf(int index)
{
  ParameterInfo info{};
  for (int32 i = 0; i < controller->getParameterCount(); ++i)
    if (controller->getParameterInfo(i, &info) == kResultOk && info.id == parameterIds[index])
      return info;
  return {};
}

std::string Vst3Plugin::ParameterName(int index)
{
  return FromUtf16(InfoOf(index).title);
}

std::string Vst3Plugin::ParameterLabel(int index)
{
  return FromUtf16(InfoOf(index).units);
}

double Vst3Plugin::NormalizedValue(int index)
{
  return controller->getParamNormalized(parameterIds[index]);
}

void Vst3Plugin::SetNormalizedValue(int index, double normalized)
{
  controller->setParamNormalized(parameterIds[index], normalized);
  hostChanges.emplace_back(parameterIds[index], normalized);
}

std::string Vst3Plugin::ParameterTextFor(int index, double normalized)
{
  String128 text{};
  if (controller->getParamStringByValue(parameterIds[index], normalized, text) != kResultOk)
    return "";
  return FromUtf16(text);
}

std::string Vst3Plugin::ParameterDisplay(int index)
{
  return ParameterTextFor(index, NormalizedValue(index));
}

bool Vst3Plugin::ParseParameterText(int index, const std::string& text, double* normalized)
{
  String128 units{};
  CopyToUtf16(units, kString128Units, text.c_str());
  return controller->getParamValueByString(parameterIds[index], units, normalized) == kResultOk;
}

int Vst3Plugin::ProgramCount()
{
  return programParameterId == kNoParamId ? 0 : programCount;
}

std::string Vst3Plugin::ProgramNameAt(int index)
{
  ProgramListInfo list{};
  String128 name{};
  if (!unitInfo || unitInfo->getProgramListInfo(0, &list) != kResultOk ||
      unitInfo->getProgramName(list.id, index, name) != kResultOk)
    return "";
  return FromUtf16(name);
}

int Vst3Plugin::CurrentProgram()
{
  if (programParameterId == kNoParamId || programCount <= 1) return 0;
  return static_cast<int>(controller->getParamNormalized(programParameterId) * (programCount - 1) +
                          0.5);
}

void Vst3Plugin::SelectProgram(int index)
{
  if (programParameterId == kNoParamId || programCount <= 1) return;
  const double normalized = static_cast<double>(index) / (programCount - 1);
  controller->setParamNormalized(programParameterId, normalized);
  hostChanges.emplace_back(programParameterId, normalized);
}

std::vector<std::uint8_t> Vst3Plugin::SaveStateBytes()
{
  FlushChanges();
  Vst3MemoryStream state;
  if (component->getState(&state) != kResultOk) return {};
  return state.Bytes();
}

bool Vst3Plugin::LoadStateBytes(const std::vector<std::uint8_t>& bytes)
{
  Vst3MemoryStream forProcessor(bytes), forController(bytes);
  return component->setState(&forProcessor) == kResultOk &&
         controller->setComponentState(&forController) == kResultOk;
}

bool Vst3Plugin::ProcessesDoubles()
{
  return processor->canProcessSampleSize(kSample64) == kResultTrue;
}

void Vst3Plugin::Prepare(double rate, int block)
{
  Deactivate();
  sampleRate = rate;
  maxBlock = block;
}

void Vst3Plugin::SetProcessing(bool on)
{
  if (on)
    SetUpProcessing(setUpSampleSize < 0 ? kSample32 : setUpSampleSize);
  else
    Deactivate();
}

bool Vst3Plugin::Start(double rate, int block, int channelCount)
{
  Prepare(rate, block);
  channels = channelCount;
  SpeakerArrangement arrangement = channels == 1 ? kArrMono : kArrStereo;
  SpeakerArrangement in = arrangement, out = arrangement;
  if (processor->setBusArrangements(&in, 1, &out, 1) != kResultTrue) return false;
  component->activateBus(kAudio, kInput, 0, 1);
  component->activateBus(kAudio, kOutput, 0, 1);
  return SetUpProcessing(kSample32);
}

void Vst3Plugin::Deactivate()
{
  if (!active) return;
  processor->setProcessing(0);
  component->setActive(0);
  active = false;
}

// Another sample size is another set-up: off, set up, on again.
bool Vst3Plugin::SetUpProcessing(int32 sampleSize)
{
  if (active && sampleSize == setUpSampleSize) return true;
  Deactivate();
  ProcessSetup setup{kRealtime, sampleSize, maxBlock, sampleRate};
  if (processor->setupProcessing(&setup) != kResultOk || component->setActive(1) != kResultOk)
    return false;
  processor->setProcessing(1);
  setUpSampleSize = sampleSize;
  active = true;
  return true;
}

// What the host has set since the last block and the controller's edits
// come first, at the block's start; then the timed changes.
void Vst3Plugin::GatherChanges(const HostedChange* timed, int count, int frames)
{
  blockChanges.Clear();
  for (const auto& change : hostChanges) blockChanges.Add(change.first, 0, change.second);
  hostChanges.clear();
  for (const auto& change : handler.TakePending()) blockChanges.Add(change.first, 0, change.second);
  for (int i = 0; i < count; ++i)
  {
    const HostedChange& change = timed[i];
    if (change.paramIndex < 0 || change.paramIndex >= ParameterCount()) continue;
    const int offset = change.offset < frames ? change.offset : (frames > 0 ? frames - 1 : 0);
    blockChanges.Add(parameterIds[change.paramIndex], offset, change.normalizedValue);
  }
}

void Vst3Plugin::FlushChanges()
{
  GatherChanges(nullptr, 0, 0);
  if (blockChanges.Empty()) return;
  ProcessData data{};
  data.symbolicSampleSize = setUpSampleSize < 0 ? kSample32 : setUpSampleSize;
  data.inputParameterChanges = &blockChanges;
  lastResult = processor->process(&data);
}

template <class Sample>
bool Vst3Plugin::Process(Sample** inputs, Sample** outputs, int frames, const HostedChange* changes,
                         int changeCount, int32 sampleSize)
{
  if (!SetUpProcessing(sampleSize)) return false;
  GatherChanges(changes, changeCount, frames);
  AudioBusBuffers in{}, out{};
  in.numChannels = channels;
  out.numChannels = channels;
  if constexpr (sizeof(Sample) == sizeof(float))
  {
    in.channelBuffers32 = inputs;
    out.channelBuffers32 = outputs;
  }
  else
  {
    in.channelBuffers64 = inputs;
    out.channelBuffers64 = outputs;
  }
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = sampleSize;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &in;
  data.outputs = &out;
  data.inputParameterChanges = blockChanges.Empty() ? nullptr : &blockChanges;
  lastResult = processor->process(&data);
  return lastResult == kResultOk;
}

bool Vst3Plugin::ProcessFloat(float** inputs, float** outputs, int frames,
                              const HostedChange* changes, int changeCount)
{
  return Process(inputs, outputs, frames, changes, changeCount, kSample32);
}

bool Vst3Plugin::ProcessDouble(double** inputs, double** outputs, int frames,
                               const HostedChange* changes, int changeCount)
{
  return Process(inputs, outputs, frames, changes, changeCount, kSample64);
}

bool Vst3Plugin::OpenEditor(void* parentWindow)
{
  if (view) return false;
#if defined(_WIN32)
  const char* type = kPlatformTypeHWND;
#else
  const char* type = kPlatformTypeX11EmbedWindowID;
#endif
  view = controller->createView(kEditorViewType);
  if (!view) return false;
  ViewRect size{};
  frame = std::make_unique<Vst3PlugFrame>(runLoop);
  if (view->getSize(&size) != kResultOk || view->isPlatformTypeSupported(type) != kResultTrue ||
      view->setFrame(frame.get()) != kResultOk || view->attached(parentWindow, type) != kResultOk)
  {
    view->setFrame(nullptr);
    Release(view);
    frame.reset();
    return false;
  }
  return true;
}

void Vst3Plugin::CloseEditor()
{
  if (!view) return;
  view->setFrame(nullptr);
  view->removed();
  Release(view);
  frame.reset();
}

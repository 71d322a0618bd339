// What a careless or hostile host may do to the bundle's objects: calls in
// the wrong order, null pointers, unknown ids. Each gets a defined answer.
#include "host/Vst3HostApplication.h"
#include "host/Vst3MemoryStream.h"
#include "host/Vst3ParameterChanges.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/vst3/BothFormats.h"
#include "vst3/Vst3Identity.h"

#include <thread>

namespace
{

using namespace vst3;

class Vst3Misuse : public BothFormats
{
protected:
  IPluginFactory& Factory() { return *vst3Module->Factory(); }

  template <class Interface>
  Interface* Make(const Uid& cid)
  {
    void* made = nullptr;
    EXPECT_EQ(kResultOk, Factory().createInstance(cid.bytes, Interface::kIid.bytes, &made));
    return static_cast<Interface*>(made);
  }

  Vst3HostApplication host;
};

TEST_F(Vst3Misuse, FactoryRefusesWhatItDoesNotHave)
{
  void* made = &made;
  const Uid unknown = MakeUid(1, 2, 3, 4);
  EXPECT_EQ(kNoInterface, Factory().createInstance(unknown.bytes, IComponent::kIid.bytes, &made));
  EXPECT_EQ(nullptr, made);
  made = &made;
  EXPECT_EQ(kNoInterface, Factory().createInstance(vst3_identity::kProcessorCid.bytes,
                                                   IEditController::kIid.bytes, &made));
  EXPECT_EQ(nullptr, made);
  EXPECT_NE(kResultOk, Factory().createInstance(nullptr, IComponent::kIid.bytes, &made));
  EXPECT_NE(kResultOk, Factory().createInstance(vst3_identity::kProcessorCid.bytes,
                                                IComponent::kIid.bytes, nullptr));
  PClassInfo info{};
  EXPECT_EQ(kInvalidArgument, Factory().getClassInfo(2, &info));
  EXPECT_EQ(kInvalidArgument, Factory().getClassInfo(-1, &info));
  EXPECT_EQ(kInvalidArgument, Factory().getClassInfo(0, nullptr));
  EXPECT_EQ(kInvalidArgument, Factory().getFactoryInfo(nullptr));
}

// Before initialize and after terminate nothing is there to use: every call
// says so, and a processor survives initialize and terminate again and again.
TEST_F(Vst3Misuse, ProcessorCallsOutsideItsLifeAreRefused)
{
  IComponent* component = Make<IComponent>(vst3_identity::kProcessorCid);
  ASSERT_TRUE(component);
  IAudioProcessor* processor = nullptr;
  ASSERT_EQ(kResultOk, component->queryInterface(IAudioProcessor::kIid.bytes,
                                                 reinterpret_cast<void**>(&processor)));
  ProcessData data{};
  ProcessSetup setup{kRealtime, kSample32, 512, 44100};
  Vst3MemoryStream stream;
  for (int round = 0; round < 3; ++round)
  {
    EXPECT_EQ(kNotInitialized, processor->process(&data));
    EXPECT_EQ(kNotInitialized, processor->setupProcessing(&setup));
    EXPECT_EQ(kNotInitialized, component->setActive(1));
    EXPECT_EQ(kNotInitialized, component->getState(&stream));
    ASSERT_EQ(kResultOk, component->initialize(&host));
    EXPECT_EQ(kResultFalse, component->initialize(&host)) << "twice without terminate";
    EXPECT_EQ(kResultOk, processor->setupProcessing(&setup));
    EXPECT_EQ(kResultOk, component->setActive(1));
    EXPECT_EQ(kResultOk, component->setActive(0));
    EXPECT_EQ(kResultOk, component->terminate());
  }
  processor->release();
  EXPECT_EQ(0u, component->release());
}

TEST_F(Vst3Misuse, NullPointersGetAnAnswer)
{
  auto vst3 = NewVst3();
  IComponent& component = *vst3->Component();
  IAudioProcessor& processor = *vst3->Processor();
  IEditController& controller = *vst3->Controller();
  EXPECT_EQ(kInvalidArgument, component.queryInterface(IComponent::kIid.bytes, nullptr));
  void* found = &found;
  EXPECT_EQ(kNoInterface, component.queryInterface(nullptr, &found));
  EXPECT_EQ(nullptr, found);
  EXPECT_NE(kResultOk, component.getControllerClassId(nullptr));
  EXPECT_NE(kResultOk, component.getBusInfo(kAudio, kInput, 0, nullptr));
  EXPECT_NE(kResultOk, processor.getBusArrangement(kOutput, 0, nullptr));
  EXPECT_NE(kResultOk, processor.setupProcessing(nullptr));
  EXPECT_NE(kResultOk, processor.process(nullptr));
  EXPECT_NE(kResultOk, processor.setBusArrangements(nullptr, 1, nullptr, 1));
  EXPECT_NE(kResultOk, controller.getParameterInfo(0, nullptr));
  EXPECT_NE(kResultOk, controller.getParamStringByValue(0, 0.5, nullptr));
  double value = 0;
  EXPECT_NE(kResultOk, controller.getParamValueByString(0, nullptr, &value));
  String128 text{};
  EXPECT_NE(kResultOk, controller.getParamValueByString(0, text, nullptr));
  EXPECT_EQ(kResultOk, controller.setComponentHandler(nullptr));
  EXPECT_EQ(nullptr, controller.createView(nullptr));
  EXPECT_EQ(nullptr, controller.createView("other"));
}

TEST_F(Vst3Misuse, UnknownIdsAndIndexesAreRefused)
{
  auto vst3 = NewVst3();
  IEditController& controller = *vst3->Controller();
  IComponent& component = *vst3->Component();
  ParameterInfo info{};
  EXPECT_EQ(kInvalidArgument, controller.getParameterInfo(-1, &info));
  EXPECT_EQ(kInvalidArgument, controller.getParameterInfo(controller.getParameterCount(), &info));
  String128 text{};
  EXPECT_NE(kResultOk, controller.getParamStringByValue(12345, 0.5, text));
  EXPECT_NE(kResultOk, controller.setParamNormalized(12345, 0.5));
  EXPECT_EQ(0.0, controller.getParamNormalized(12345));
  BusInfo bus{};
  EXPECT_NE(kResultOk, component.getBusInfo(kAudio, kInput, 1, &bus));
  EXPECT_NE(kResultOk, component.getBusInfo(kEvent, kInput, 0, &bus));
  EXPECT_EQ(0, component.getBusCount(kEvent, kInput));
  EXPECT_NE(kResultOk, component.activateBus(kAudio, kOutput, 3, 1));
  // Values beyond 0..1, NaN among them, as the core takes them.
  EXPECT_EQ(kResultOk, controller.setParamNormalized(ParamGain, 7.0));
  EXPECT_EQ(1.0, controller.getParamNormalized(ParamGain));
  EXPECT_EQ(kResultOk, controller.setParamNormalized(ParamGain, std::nan("")));
  EXPECT_EQ(0.0, controller.getParamNormalized(ParamGain));
}

// Only stereo to stereo or mono to mono; a refused layout keeps the last.
TEST_F(Vst3Misuse, BusLayoutsOtherThanStereoOrMonoAreRefused)
{
  auto vst3 = NewVst3();
  IAudioProcessor& processor = *vst3->Processor();
  const SpeakerArrangement surround = 0x3F;
  const struct
  {
    SpeakerArrangement in, out;
    tresult result;
    SpeakerArrangement kept;
  } cases[] = {
      {kArrMono, kArrMono, kResultTrue, kArrMono},
      {kArrStereo, kArrMono, kResultFalse, kArrMono},
      {surround, surround, kResultFalse, kArrMono},
      {kArrStereo, kArrStereo, kResultTrue, kArrStereo},
      {kArrMono, kArrStereo, kResultFalse, kArrStereo},
  };
  for (const auto& c : cases)
  {
    SpeakerArrangement in = c.in, out = c.out, now = 0;
    EXPECT_EQ(c.result, processor.setBusArrangements(&in, 1, &out, 1));
    ASSERT_EQ(kResultTrue, processor.getBusArrangement(kOutput, 0, &now));
    EXPECT_EQ(c.kept, now);
    BusInfo bus{};
    ASSERT_EQ(kResultOk, vst3->Component()->getBusInfo(kAudio, kInput, 0, &bus));
    EXPECT_EQ(c.kept == kArrMono ? 1 : 2, bus.channelCount);
  }
}

// Blocks whose buses do not carry the layout's channels only apply their
// changes; process before setActive works as after it.
TEST_F(Vst3Misuse, BlocksWithoutUsableBuffersTouchNoAudio)
{
  auto vst3 = NewVst3();
  IAudioProcessor& processor = *vst3->Processor();
  ChannelBuffers<float> in(2, 64, 0.5), out(2, 64, 9.0);
  AudioBusBuffers inBus{}, outBus{};
  inBus.numChannels = 0;
  outBus.numChannels = 0;
  inBus.channelBuffers32 = in.Arrays();
  outBus.channelBuffers32 = out.Arrays();
  ProcessData data{};
  data.numSamples = 64;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  EXPECT_EQ(kResultOk, processor.process(&data));
  EXPECT_EQ(9.0f, out.samples[1][63]);
  data.numInputs = data.numOutputs = 0;
  data.inputs = data.outputs = nullptr;
  EXPECT_EQ(kResultOk, processor.process(&data));
  inBus.numChannels = outBus.numChannels = 2;
  data.numInputs = data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  EXPECT_EQ(kResultOk, processor.process(&data));
  EXPECT_NE(9.0f, out.samples[1][63]) << "a whole block is processed before setActive";
}

// In place, as hosts may process: each input sample is read before its
// output is written.
TEST_F(Vst3Misuse, ProcessesInPlace)
{
  for (bool doubles : {false, true})
  {
    auto separate = NewVst3();
    auto inPlace = NewVst3();
    const double settings[ParamCount] = {2, 1, 6.5, 3, -8, 4, 3, 2, 0, 1};
    for (Vst3Plugin* plugin : {separate.get(), inPlace.get()})
      ASSERT_TRUE(plugin->Start(48000, 256, 2) && plugin->LoadStateBytes(ChunkOf(settings)));
    ChannelBuffers<double> in(2, 256), out(2, 256), shared(2, 256);
    ChannelBuffers<float> inF(2, 256), outF(2, 256), sharedF(2, 256);
    in.FillTones();
    shared.FillTones();
    inF.FillTones();
    sharedF.FillTones();
    if (doubles)
    {
      separate->ProcessDouble(in.Arrays(), out.Arrays(), 256);
      inPlace->ProcessDouble(shared.Arrays(), shared.Arrays(), 256);
      EXPECT_EQ(out.samples, shared.samples);
    }
    else
    {
      separate->ProcessFloat(inF.Arrays(), outF.Arrays(), 256);
      inPlace->ProcessFloat(sharedF.Arrays(), sharedF.Arrays(), 256);
      EXPECT_EQ(outF.samples, sharedF.samples);
    }
  }
}

// The audio thread allocates nothing, timed changes and program changes to
// slots never visited before included, on a thread of its own as the
// validator runs it.
TEST_F(Vst3Misuse, ProcessAllocatesNothingOnAnotherThread)
{
  auto vst3 = NewVst3();
  ASSERT_TRUE(vst3->Start(48000, 512, 2));
  ChannelBuffers<float> in(2, 512), out(2, 512);
  in.FillTones();
  ASSERT_TRUE(vst3->ProcessFloat(in.Arrays(), out.Arrays(), 512));
  ParameterInfo programInfo{};
  vst3->Controller()->getParameterInfo(ParamCount, &programInfo);
  ASSERT_TRUE(programInfo.flags & kIsProgramChange);
  std::vector<std::unique_ptr<Vst3ParameterChanges>> blocks;
  for (int block = 1; block < 12; ++block)
  {
    auto changes = std::make_unique<Vst3ParameterChanges>();
    changes->Add(ParamGain, 10, 0.3);
    changes->Add(ParamHpf, 200, 0.6);
    changes->Add(ParamGain, 400, 0.9);
    changes->Add(programInfo.id, 0, block / 29.0);
    blocks.push_back(std::move(changes));
  }
  AudioBusBuffers inBus{}, outBus{};
  inBus.numChannels = outBus.numChannels = 2;
  inBus.channelBuffers32 = in.Arrays();
  outBus.channelBuffers32 = out.Arrays();
  ProcessData data{};
  data.numSamples = 512;
  data.numInputs = data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  long allocations = -1;
  std::thread audio(
      [&]
      {
        const long before = AllocationCount();
        for (auto& changes : blocks)
        {
          data.inputParameterChanges = changes.get();
          vst3->Processor()->process(&data);
        }
        allocations = AllocationCount() - before;
      });
  audio.join();
  EXPECT_EQ(0, allocations);
}

} // namespace

#pragma once

#include "core/IStateChunk.h"
#include "vst3/ConnectionPeer.h"
#include "vst3/IPlugVST3.h"
#include "vst3/ParameterChangeList.h"
#include "vst3/Vst3Interface.h"
#include "vst3/Vst3RefCount.h"

#include <memory>

// The audio processor: one main input and one main output bus, stereo or
// mono, 32- and 64-bit samples, parameter changes applied at their sample.
// Its plug-in object is made in initialize and goes in terminate.
class Vst3Processor final : public vst3::IComponent,
                            public vst3::IAudioProcessor,
                            public vst3::IProcessContextRequirements,
                            public vst3::IConnectionPoint,
                            public Vst3RefCount<Vst3Processor>
{
public:
  Vst3Processor();
  ~Vst3Processor();

  // FUnknown
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  // IPluginBase
  vst3::tresult initialize(vst3::FUnknown* context) override;
  vst3::tresult terminate() override;

  // IComponent
  vst3::tresult getControllerClassId(vst3::TUID classId) override;
  vst3::tresult setIoMode(vst3::IoMode mode) override;
  vst3::int32 getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
  vst3::tresult getBusInfo(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                           vst3::BusInfo* bus) override;
  vst3::tresult getRoutingInfo(vst3::RoutingInfo* inInfo, vst3::RoutingInfo* outInfo) override;
  vst3::tresult activateBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                            vst3::TBool state) override;
  vst3::tresult setActive(vst3::TBool state) override;
  vst3::tresult setState(vst3::IBStream* state) override;
  vst3::tresult getState(vst3::IBStream* state) override;

  // IAudioProcessor
  vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                   vst3::SpeakerArrangement* outputs, vst3::int32 numOuts) override;
  vst3::tresult getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                  vst3::SpeakerArrangement* arr) override;
  vst3::tresult canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
  vst3::uint32 getLatencySamples() override;
  vst3::tresult setupProcessing(vst3::ProcessSetup* setup) override;
  vst3::tresult setProcessing(vst3::TBool state) override;
  vst3::tresult process(vst3::ProcessData* data) override;
  vst3::uint32 getTailSamples() override { return vst3::kNoTail; }

  // IProcessContextRequirements: the equalizer needs no transport.
  vst3::uint32 getProcessContextRequirements() override { return 0; }

  // IConnectionPoint: the two halves exchange no messages, everything goes
  // through the host.
  vst3::tresult connect(vst3::IConnectionPoint* other) override { return peer.Connect(other); }
  vst3::tresult disconnect(vst3::IConnectionPoint* other) override
  {
    return peer.Disconnect(other);
  }
  vst3::tresult notify(vst3::IMessage*) override { return vst3::kResultOk; }

private:
  int Channels() const;
  // The block's frames, or 0 when its buses do not carry what the layout
  // promised: such a block only applies its changes.
  int AudioFrames(const vst3::ProcessData& data) const;
  void ApplyProgramChange();

  std::unique_ptr<IPlugVST3> plug;
  ParameterChangeList changes;
  IStateChunk stateChunk;
  ConnectionPeer peer;
  vst3::SpeakerArrangement arrangement = vst3::kArrStereo;
  bool busActive[2] = {true, true};
  bool active = false;
};

#pragma once

#include "core/IStateChunk.h"
#include "vst3/ConnectionPeer.h"
#include "vst3/IPlugVST3.h"
#include "vst3/Vst3EditSink.h"
#include "vst3/Vst3Interface.h"
#include "vst3/Vst3RefCount.h"

#include <memory>
#include <vector>

// The edit controller: the parameters with their texts, the presets as one
// program list, and the editor. Its plug-in object keeps the values the
// host has set; the editor's gestures go to the host's component handler.
class Vst3Controller final : public vst3::IEditController,
                             public vst3::IUnitInfo,
                             public vst3::IConnectionPoint,
                             public Vst3EditSink,
                             public Vst3RefCount<Vst3Controller>
{
public:
  Vst3Controller();
  ~Vst3Controller();

  // FUnknown
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  // IPluginBase
  vst3::tresult initialize(vst3::FUnknown* context) override;
  vst3::tresult terminate() override;

  // IEditController
  vst3::tresult setComponentState(vst3::IBStream* state) override;
  // The controller keeps nothing of its own beyond the component's state.
  vst3::tresult setState(vst3::IBStream*) override { return vst3::kResultOk; }
  vst3::tresult getState(vst3::IBStream*) override { return vst3::kResultOk; }
  vst3::int32 getParameterCount() override;
  vst3::tresult getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo* info) override;
  vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                      vst3::String128 string) override;
  vst3::tresult getParamValueByString(vst3::ParamID id, vst3::TChar* string,
                                      vst3::ParamValue* valueNormalized) override;
  vst3::ParamValue normalizedParamToPlain(vst3::ParamID id,
                                          vst3::ParamValue valueNormalized) override;
  vst3::ParamValue plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plainValue) override;
  vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
  vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) override;
  vst3::IPlugView* createView(vst3::FIDString name) override;

  // IUnitInfo: the root unit holds the one program list.
  vst3::int32 getUnitCount() override { return 1; }
  vst3::tresult getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo* info) override;
  vst3::int32 getProgramListCount() override { return 1; }
  vst3::tresult getProgramListInfo(vst3::int32 listIndex, vst3::ProgramListInfo* info) override;
  vst3::tresult getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                               vst3::String128 name) override;
  vst3::tresult getProgramInfo(vst3::ProgramListID, vst3::int32, vst3::CString,
                               vst3::String128) override
  {
    return vst3::kResultFalse;
  }
  vst3::tresult hasProgramPitchNames(vst3::ProgramListID, vst3::int32) override
  {
    return vst3::kResultFalse;
  }
  vst3::tresult getProgramPitchName(vst3::ProgramListID, vst3::int32, vst3::int16,
                                    vst3::String128) override
  {
    return vst3::kResultFalse;
  }
  vst3::UnitID getSelectedUnit() override { return vst3::kRootUnitId; }
  vst3::tresult selectUnit(vst3::UnitID unitId) override;
  vst3::tresult getUnitByBus(vst3::MediaType, vst3::BusDirection, vst3::int32, vst3::int32,
                             vst3::UnitID* unitId) override;
  vst3::tresult setUnitProgramData(vst3::int32, vst3::int32, vst3::IBStream*) override
  {
    return vst3::kResultFalse;
  }

  // IConnectionPoint
  vst3::tresult connect(vst3::IConnectionPoint* other) override { return peer.Connect(other); }
  vst3::tresult disconnect(vst3::IConnectionPoint* other) override
  {
    return peer.Disconnect(other);
  }
  vst3::tresult notify(vst3::IMessage*) override { return vst3::kResultOk; }

  // Vst3EditSink: the editor's gestures, on the UI thread. A value from
  // outside a gesture (the value entry's) goes as a gesture of its own; the
  // editor showing the host's own value again is no edit.
  void BeginEdit(int paramIndex) override;
  void PerformEdit(int paramIndex, double normalizedValue) override;
  void EndEdit(int paramIndex) override;

  // The view's way to the plug-in object; none before initialize.
  IPlugVST3* Plug() const { return plug.get(); }

private:
  // The parameter behind a plug-in parameter id; none for the program
  // parameter and unknown ids.
  const IParameter* ParameterOf(vst3::ParamID id) const;
  bool IsProgramParameter(vst3::ParamID id) const;
  void FillProgramParameterInfo(vst3::ParameterInfo& info) const;
  void SelectProgram(double normalized);

  std::unique_ptr<IPlugVST3> plug;
  std::vector<double> defaults;
  // The last value the host set for each parameter, and whether a gesture
  // of the editor is open on it.
  std::vector<double> hostValues;
  std::vector<bool> editing;
  vst3::IComponentHandler* handler = nullptr;
  ConnectionPeer peer;
};

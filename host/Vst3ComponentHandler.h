// The host's component handler: it records the controller's edit gestures
// in order and keeps each performed value for the processor's next block,
// as a host forwards them.
#pragma once

#include "host/Vst3HostReference.h"

#include <utility>
#include <vector>

struct Vst3Edit
{
  enum Kind
  {
    Begin,
    Perform,
    End,
    Restart
  };
  Kind kind;
  vst3::ParamID id;
  double value; // the performed value, or the restart flags
};

class Vst3ComponentHandler final : public vst3::IComponentHandler, public Vst3HostReference
{
public:
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override
  {
    return AnswerHostQuery<vst3::IComponentHandler>(this, iid, obj);
  }
  vst3::uint32 addRef() override { return AddReference(); }
  vst3::uint32 release() override { return DropReference(); }

  vst3::tresult beginEdit(vst3::ParamID id) override;
  vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
  vst3::tresult endEdit(vst3::ParamID id) override;
  vst3::tresult restartComponent(vst3::int32 flags) override;

  const std::vector<Vst3Edit>& Edits() const { return edits; }
  void ClearEdits() { edits.clear(); }
  // The performed values not yet handed to the processor, in order.
  std::vector<std::pair<vst3::ParamID, double>> TakePending();

private:
  std::vector<Vst3Edit> edits;
  std::vector<std::pair<vst3::ParamID, double>> pending;
};

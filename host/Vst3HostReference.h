// The reference references of an object the host owns and lends to a plug-in:
// it is never deleted through the references, which tells a test whether the
// plug-in gave back every reference it took.
#pragma once

#include "vst3/Vst3Interface.h"

#include <atomic>

class Vst3HostReference
{
public:
  // The plug-in's references beyond the host's own.
  int Borrowed() const { return static_cast<int>(references.load()) - 1; }

protected:
  vst3::uint32 AddReference() { return ++references; }
  vst3::uint32 DropReference() { return --references; }

private:
  std::atomic<vst3::uint32> references{1};
};

// The answer to queryInterface for a host object of one interface.
template <class Interface>
vst3::tresult AnswerHostQuery(Interface* object, const vst3::TUID iid, void** obj)
{
  if (!obj) return vst3::kInvalidArgument;
  if (vst3::SameUid(iid, vst3::FUnknown::kIid) || vst3::SameUid(iid, Interface::kIid))
  {
    *obj = object;
    object->addRef();
    return vst3::kResultOk;
  }
  *obj = nullptr;
  return vst3::kNoInterface;
}

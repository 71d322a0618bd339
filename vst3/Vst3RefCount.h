#pragma once

#include "vst3/Vst3Interface.h"

#include <atomic>

// The reference count of an object handed to a host: it starts at the
// creator's one, counts atomically (hosts add and drop references from
// several threads) and deletes the object at zero.
template <class Object>
class Vst3RefCount
{
protected:
  vst3::uint32 AddReference() { return ++references; }
  vst3::uint32 DropReference()
  {
    const vst3::uint32 left = --references;
    if (left == 0) delete static_cast<Object*>(this);
    return left;
  }

private:
  std::atomic<vst3::uint32> references{1};
};

// The answer to queryInterface: the interface found, with a reference for
// the caller, or none.
inline vst3::tresult AnswerQuery(vst3::FUnknown* found, void** obj)
{
  if (!obj) return vst3::kInvalidArgument;
  *obj = found;
  if (!found) return vst3::kNoInterface;
  found->addRef();
  return vst3::kResultOk;
}

// Keeps a reference to what a host lends in place of the one kept before;
// null lets go.
template <class Interface>
void KeepReference(Interface*& kept, Interface* lent)
{
  if (lent == kept) return;
  if (lent) lent->addRef();
  if (kept) kept->release();
  kept = lent;
}

#include "vst3/Vst3Factory.h"

#include "core/FloatMode.h"
#include "vst3/Vst3Controller.h"
#include "vst3/Vst3Identity.h"
#include "vst3/Vst3Processor.h"
#include "vst3/Vst3Text.h"

#include <cstring>
#include <new>

using namespace vst3;

namespace
{

struct ClassEntry
{
  const Uid& cid;
  const char* category;
  const char* name;
  const char* subCategories;
};

const ClassEntry kClasses[] = {
    {vst3_identity::kProcessorCid, kAudioEffectClass, vst3_identity::kName,
     vst3_identity::kSubCategories},
    {vst3_identity::kControllerCid, kControllerClass, vst3_identity::kControllerName, ""},
};
constexpr int32 kClassCount = sizeof kClasses / sizeof kClasses[0];

const ClassEntry* ClassAt(int32 index)
{
  return index >= 0 && index < kClassCount ? &kClasses[index] : nullptr;
}

// The fields all three class records share.
template <class Info>
void FillCommon(Info& info, const ClassEntry& entry)
{
  std::memset(&info, 0, sizeof info);
  std::memcpy(info.cid, entry.cid.bytes, sizeof info.cid);
  info.cardinality = kManyInstances;
  CopyToAscii(info.category, sizeof info.category, entry.category);
}

// The new object with the creator's reference, asked for the interface.
template <class Object>
tresult Offer(Object* object, FIDString iid, void** obj)
{
  if (!object) return kOutOfMemory;
  const tresult result = object->queryInterface(iid, obj);
  object->release();
  return result;
}

} // namespace

tresult Vst3Factory::queryInterface(const TUID iid, void** obj)
{
  const FloatMode mode;
  const bool known = SameUid(iid, FUnknown::kIid) || SameUid(iid, IPluginFactory::kIid) ||
                     SameUid(iid, IPluginFactory2::kIid) || SameUid(iid, IPluginFactory3::kIid);
  return AnswerQuery(known ? this : nullptr, obj);
}

tresult Vst3Factory::getFactoryInfo(PFactoryInfo* info)
{
  const FloatMode mode;
  if (!info) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  CopyToAscii(info->vendor, sizeof info->vendor, vst3_identity::kVendor);
  CopyToAscii(info->url, sizeof info->url, vst3_identity::kUrl);
  CopyToAscii(info->email, sizeof info->email, vst3_identity::kEmail);
  info->flags = kUnicode;
  return kResultOk;
}

int32 Vst3Factory::countClasses()
{
  const FloatMode mode;
  return kClassCount;
}

tresult Vst3Factory::getClassInfo(int32 index, PClassInfo* info)
{
  const FloatMode mode;
  const ClassEntry* entry = ClassAt(index);
  if (!entry || !info) return kInvalidArgument;
  FillCommon(*info, *entry);
  CopyToAscii(info->name, sizeof info->name, entry->name);
  return kResultOk;
}

tresult Vst3Factory::getClassInfo2(int32 index, PClassInfo2* info)
{
  const FloatMode mode;
  const ClassEntry* entry = ClassAt(index);
  if (!entry || !info) return kInvalidArgument;
  FillCommon(*info, *entry);
  CopyToAscii(info->name, sizeof info->name, entry->name);
  CopyToAscii(info->subCategories, sizeof info->subCategories, entry->subCategories);
  CopyToAscii(info->vendor, sizeof info->vendor, vst3_identity::kVendor);
  CopyToAscii(info->version, sizeof info->version, vst3_identity::kVersion);
  CopyToAscii(info->sdkVersion, sizeof info->sdkVersion, vst3_identity::kSdkVersion);
  return kResultOk;
}

tresult Vst3Factory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
  const FloatMode mode;
  const ClassEntry* entry = ClassAt(index);
  if (!entry || !info) return kInvalidArgument;
  FillCommon(*info, *entry);
  CopyToUtf16(info->name, 64, entry->name);
  CopyToAscii(info->subCategories, sizeof info->subCategories, entry->subCategories);
  CopyToUtf16(info->vendor, 64, vst3_identity::kVendor);
  CopyToUtf16(info->version, 64, vst3_identity::kVersion);
  CopyToUtf16(info->sdkVersion, 64, vst3_identity::kSdkVersion);
  return kResultOk;
}

tresult Vst3Factory::createInstance(FIDString cid, FIDString iid, void** obj)
{
  const FloatMode mode;
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (SameUid(cid, vst3_identity::kProcessorCid))
    return Offer(new (std::nothrow) Vst3Processor, iid, obj);
  if (SameUid(cid, vst3_identity::kControllerCid))
    return Offer(new (std::nothrow) Vst3Controller, iid, obj);
  return kNoInterface;
}

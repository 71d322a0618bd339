// The DSP binary's one export, lv2_descriptor, and the plug-in's calls
// behind it.
#include "core/FloatMode.h"
#include "lv2/Lv2Instance.h"

#include <lv2/core/lv2.h>

namespace
{

Lv2Instance* InstanceOf(LV2_Handle handle)
{
  return static_cast<Lv2Instance*>(handle);
}

LV2_Handle Instantiate(const LV2_Descriptor*, double sampleRate, const char*,
                       const LV2_Feature* const*)
{
  const FloatMode mode;
  return Lv2Instance::Create(sampleRate).release();
}

void ConnectPort(LV2_Handle handle, uint32_t port, void* data)
{
  const FloatMode mode;
  InstanceOf(handle)->ConnectPort(port, data);
}

void Activate(LV2_Handle handle)
{
  const FloatMode mode;
  InstanceOf(handle)->Activate();
}

void Run(LV2_Handle handle, uint32_t frames)
{
  const FloatMode mode;
  InstanceOf(handle)->Run(frames);
}

void Cleanup(LV2_Handle handle)
{
  const FloatMode mode;
  delete InstanceOf(handle);
}

const void* ExtensionData(const char*)
{
  const FloatMode mode;
  return nullptr;
}

const LV2_Descriptor descriptor = {
    lv2ports::kPluginUri, Instantiate, ConnectPort, Activate, Run, nullptr, Cleanup, ExtensionData};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
  const FloatMode mode;
  return index == 0 ? &descriptor : nullptr;
}

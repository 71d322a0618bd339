#include "lv2/IPlugLV2.h"

IPlugLV2::IPlugLV2(HostHandle, int paramCount, const char* channelIOStr, int presetCount,
                   const char* title, const char* product, const char* vendor, int32_t version,
                   int32_t uniqueCode, int32_t vendorFourCC, int latencyFrames, bool midi,
                   bool stateChunks)
  : IPlugBase(paramCount, channelIOStr, presetCount, title, product, vendor, version, uniqueCode,
              vendorFourCC, latencyFrames, midi, stateChunks)
{
  // Every port of an LV2 plug-in is connected before it runs.
  ConnectInputs(0, InputChannelCount(), true);
  ConnectOutputs(0, OutputChannelCount(), true);
  SetBlockSize(kBlockFrames);
  if (BlockSize() != kBlockFrames) MarkIncomplete();
}

void IPlugLV2::StartAtRate(double rate)
{
  PlugMutex::Guard guard(Mutex());
  SetSampleRate(rate);
  OnReset();
  for (int i = 0; i < ParameterCount(); ++i) OnParameterChanged(i);
}

void IPlugLV2::SetPlainValueFromHost(int paramIndex, double plainValue)
{
  const IParameter* param = Parameter(paramIndex);
  if (param) SetParameterFromHost(paramIndex, param->ToNormalized(plainValue));
}

void IPlugLV2::TransportTimeSignature(int* numerator, int* denominator)
{
  *numerator = 0;
  *denominator = 0;
}

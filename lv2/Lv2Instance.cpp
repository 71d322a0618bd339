#include "lv2/Lv2Instance.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

std::unique_ptr<Lv2Instance> Lv2Instance::Create(double sampleRate)
{
  if (!std::isfinite(sampleRate) || sampleRate <= 0.0) return nullptr;
  std::unique_ptr<FormatBase> plug = StartPlugin(sampleRate);
  if (!plug) return nullptr;
  return std::unique_ptr<Lv2Instance>(new (std::nothrow) Lv2Instance(std::move(plug), sampleRate));
}

Lv2Instance::Lv2Instance(std::unique_ptr<FormatBase> plugin, double sampleRate)
  : plug(std::move(plugin)), rate(sampleRate)
{
}

std::unique_ptr<FormatBase> Lv2Instance::StartPlugin(double sampleRate)
{
  std::unique_ptr<FormatBase> plug;
  try
  {
    plug.reset(CreatePlugin(nullptr));
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
  if (plug) plug->StartAtRate(sampleRate);
  return plug;
}

// Without the memory for a fresh one the old plug-in carries on, history
// and all: a defined answer, and the sound goes on.
void Lv2Instance::Activate()
{
  if (!ranSinceActivation) return;
  std::unique_ptr<FormatBase> fresh = StartPlugin(rate);
  if (!fresh) return;
  plug = std::move(fresh);
  ranSinceActivation = false;
  for (bool& once : appliedOnce) once = false;
}

void Lv2Instance::ConnectPort(uint32_t port, void* data)
{
  if (port < lv2ports::AudioPortCount)
    audio[port] = static_cast<float*>(data);
  else if (const int param = lv2ports::ParameterOfPort(port); param >= 0)
    controls[param] = static_cast<const float*>(data);
}

void Lv2Instance::Run(uint32_t frames)
{
  ApplyChangedControls();
  for (const float* buffer : audio)
    if (!buffer) return;
  float* inputs[] = {audio[lv2ports::InLeft], audio[lv2ports::InRight]};
  float* outputs[] = {audio[lv2ports::OutLeft], audio[lv2ports::OutRight]};
  ranSinceActivation = true;
  const int count = frames > uint32_t(INT_MAX) ? INT_MAX : int(frames);
  plug->ProcessFloatBlock(inputs, outputs, count, false);
}

void Lv2Instance::ApplyChangedControls()
{
  for (int i = 0; i < ParamCount; ++i)
  {
    if (!controls[i]) continue;
    uint32_t bits;
    std::memcpy(&bits, controls[i], sizeof bits);
    if (appliedOnce[i] && bits == applied[i]) continue;
    applied[i] = bits;
    appliedOnce[i] = true;
    plug->SetPlainValueFromHost(i, *controls[i]);
  }
}

#pragma once

#include "lv2/Lv2Ports.h"
#include "plug/FormatBase.h"

#include <cstdint>
#include <memory>

// One LV2 instance of the plug-in: the host's port buffers and the control
// values last applied, so that a block applies only what the host changed.
class Lv2Instance
{
public:
  // None for a rate no filter can be designed at, or without the memory.
  static std::unique_ptr<Lv2Instance> Create(double sampleRate);

  void ConnectPort(uint32_t port, void* data);
  // LV2 starts every activation without history: after blocks have run, a
  // fresh plug-in takes over (activation may allocate; a block may not).
  void Activate();
  // Any length, in place or not; nothing while an audio port is unconnected.
  void Run(uint32_t frames);

private:
  Lv2Instance(std::unique_ptr<FormatBase> plug, double sampleRate);
  static std::unique_ptr<FormatBase> StartPlugin(double sampleRate);
  void ApplyChangedControls();

  std::unique_ptr<FormatBase> plug;
  double rate;
  bool ranSinceActivation = false;
  float* audio[lv2ports::AudioPortCount] = {};
  const float* controls[ParamCount] = {};
  // Bit patterns, so that a NaN a host leaves in a port is applied once.
  uint32_t applied[ParamCount] = {};
  bool appliedOnce[ParamCount] = {};
};

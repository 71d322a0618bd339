#pragma once

#include "editor/IGraphicsLice.h"
#include "plug/velmarra.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// What the plug-in has asked of the host, counted on whatever thread asked.
struct HostCalls
{
  std::atomic<int> automate{0};
  // Automation whose value is not a number in 0..1.
  std::atomic<int> automateOutOfRange{0};
  std::atomic<int> beginEdit{0};
  std::atomic<int> endEdit{0};

  void Reset();
};

// The one host of the test program; every HostedPlug talks to it.
extern HostCalls hostCalls;

// A velmarra created the way the entry creates it and driven only through
// its effect record; effClose destroys it. Prepared, it is opened, given a
// sample rate and a block size and switched on, as a well-behaved host does.
class HostedPlug
{
public:
  enum class Start
  {
    Prepared,
    Constructed
  };
  static constexpr int kBlockSize = 512;

  explicit HostedPlug(Start start = Start::Prepared, int blockSize = kBlockSize,
                      float sampleRate = 44100.0f);
  ~HostedPlug();
  HostedPlug(const HostedPlug&) = delete;
  HostedPlug& operator=(const HostedPlug&) = delete;

  AEffect* Effect() const { return effect; }
  // The off-screen editor the plug-in built for itself.
  IGraphicsLice& Editor() const;
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  // effClose; afterwards the record is gone and nothing may be called.
  void Close();

  float Get(int index);
  void Set(int index, float normalized);
  // effGetParamDisplay into a field wider than the plug-in may write, so an
  // overlong text shows instead of overflowing.
  std::string Display(int index);

  // Copies of the chunk the plug-in hands out; empty when it gives none.
  Bytes GetChunk(bool bank);
  VstIntPtr SetChunk(bool bank, const Bytes& bytes);
  // The plain values of a fresh program chunk.
  std::vector<double> Values();

private:
  AEffect* effect = nullptr;
};

// A state chunk as the format defines it: magic, version, one
// little-endian double per value.
Bytes ChunkOf(const std::vector<double>& values);
// The doubles after the 8-byte header.
std::vector<double> ValuesOf(const Bytes& chunk);

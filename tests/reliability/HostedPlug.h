#pragma once

#include "editor/IGraphicsLice.h"
#include "host/VstPlugin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A velmarra created through the product's factory and driven only through
// its effect record by the host library, whose HostContext records what the
// plug-in asks of the host on any thread. Prepared, it is opened, given a
// sample rate and a block size and switched on, as a well-behaved host does;
// closing sends effClose alone, as a host that never switches it off does.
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

  AEffect* Effect() const { return &plugin->Effect(); }
  HostContext& Host() const { return plugin->Host(); }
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
  std::unique_ptr<VstPlugin> plugin;
};

// Automation the plug-in sent with a value that is not a number in 0..1.
int AutomationOutOfRange(const HostContext& host);

// A state chunk as the format defines it: magic, version, one
// little-endian double per value, encoded here apart from the plug-in's own
// writer so that its bytes are checked.
Bytes ChunkOf(const std::vector<double>& values);
// The doubles after the header.
std::vector<double> ValuesOf(const Bytes& chunk);

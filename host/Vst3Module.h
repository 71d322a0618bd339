// A VST3 bundle loaded by path: its binary for this platform, the module
// entry and the factory. It must outlive every object made from it.
#pragma once

#include "host/SharedLibrary.h"
#include "vst3/Vst3Interface.h"

#include <memory>
#include <string>

class Vst3Module
{
public:
  // The bundle's binary, e.g. Name.vst3/Contents/x86_64-linux/Name.so;
  // a single-file module is taken as it is.
  static std::string BinaryPath(const std::string& bundlePath);
  // None, with the reason in error, when the binary, its entry or its
  // factory is missing.
  static std::shared_ptr<Vst3Module> Load(const std::string& bundlePath, std::string& error);

  Vst3Module() = default;
  ~Vst3Module();
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  vst3::IPluginFactory* Factory() const { return factory; }
  const std::string& Path() const { return path; }
  // The factory's first class of the audio effect category, or false.
  bool FindProcessorClass(vst3::PClassInfo& info) const;

private:
  bool CallEntry(std::string& error);
  void CallExit();

  SharedLibrary library;
  vst3::IPluginFactory* factory = nullptr;
  bool entered = false;
  std::string path;
};

// A VST 2.4 module loaded by path, with its entry function, or an entry
// function linked into the program itself. It must outlive every effect
// made from it; VstPlugin keeps it alive for that.
#pragma once

#include "host/SharedLibrary.h"
#include "vst/VstInterface.h"

#include <memory>
#include <string>

class VstModule
{
public:
  // Loads the library and finds VSTPluginMain, or main for older modules.
  // None, with the reason in error, when either fails.
  static std::shared_ptr<VstModule> Load(const std::string& path, std::string& error);
  // An entry in this program, so that a test or a benchmark drives an effect
  // it links through the same record and callbacks as a loaded one. The
  // name stands where a loaded module's path would.
  static std::shared_ptr<VstModule> FromEntry(VstPluginMainProc entry, const std::string& name);

  VstPluginMainProc Entry() const { return entry; }
  const std::string& EntryName() const { return entryName; }
  const std::string& Path() const { return path; }

private:
  SharedLibrary library;
  VstPluginMainProc entry = nullptr;
  std::string entryName;
  std::string path;
};

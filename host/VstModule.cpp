#include "host/VstModule.h"

namespace
{

const char* const kEntryNames[] = {"VSTPluginMain", "main"};

} // namespace

std::shared_ptr<VstModule> VstModule::Load(const std::string& path, std::string& error)
{
  auto module = std::make_shared<VstModule>();
  if (!module->library.Open(path))
  {
    error = module->library.Error();
    return nullptr;
  }
  for (const char* name : kEntryNames)
  {
    if (void* symbol = module->library.Symbol(name))
    {
      module->entry = reinterpret_cast<VstPluginMainProc>(symbol);
      module->entryName = name;
      module->path = path;
      return module;
    }
  }
  error = path + " exports neither VSTPluginMain nor main";
  return nullptr;
}

std::shared_ptr<VstModule> VstModule::FromEntry(VstPluginMainProc entry, const std::string& name)
{
  auto module = std::make_shared<VstModule>();
  module->entry = entry;
  module->entryName = name;
  module->path = name;
  return module;
}

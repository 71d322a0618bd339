#include "host/VstModule.h"

namespace
{

const char* const kEntryNames[] = {"VSTPluginMain", "main"};

} // namespace

std::shared_ptr<VstModule> VstModule::Load(const std::string& path, std::string& error)
{
  auto module = std::make_shared<VstModule>();
  if (!module->library_.Open(path))
  {
    error = module->library_.Error();
    return nullptr;
  }
  for (const char* name : kEntryNames)
  {
    if (void* symbol = module->library_.Symbol(name))
    {
      module->entry_ = reinterpret_cast<VstPluginMainProc>(symbol);
      module->entryName_ = name;
      module->path_ = path;
      return module;
    }
  }
  error = path + " exports neither VSTPluginMain nor main";
  return nullptr;
}

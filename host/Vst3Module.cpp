#include "host/Vst3Module.h"

#include <cstring>
#include <sys/stat.h>

using namespace vst3;

namespace
{

#if defined(_WIN32)
constexpr const char* kArchitectureFolder = "\\Contents\\x86_64-win\\";
constexpr const char* kBinaryExtension = ".vst3";
#else
constexpr const char* kArchitectureFolder = "/Contents/x86_64-linux/";
constexpr const char* kBinaryExtension = ".so";
#endif

using FactoryProc = IPluginFactory* (*)();
using EnterProc = bool (*)(void*);
using LeaveProc = bool (*)();
using InitProc = bool (*)();

bool IsFolder(const std::string& path)
{
  struct stat info
  {
  };
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Stem(const std::string& path)
{
  std::string name = path;
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

std::string Vst3Module::BinaryPath(const std::string& bundlePath)
{
  if (!IsFolder(bundlePath)) return bundlePath;
  std::string folder = bundlePath;
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + kArchitectureFolder + Stem(bundlePath) + kBinaryExtension;
}

std::shared_ptr<Vst3Module> Vst3Module::Load(const std::string& bundlePath, std::string& error)
{
  auto module = std::make_shared<Vst3Module>();
  module->path = bundlePath;
  if (!module->library.Open(BinaryPath(bundlePath)))
  {
    error = module->library.Error();
    return nullptr;
  }
  if (!module->CallEntry(error)) return nullptr;
  auto getFactory = reinterpret_cast<FactoryProc>(module->library.Symbol("GetPluginFactory"));
  module->factory = getFactory ? getFactory() : nullptr;
  if (!module->factory)
  {
    error = bundlePath + " gives no plug-in factory";
    return nullptr;
  }
  return module;
}

bool Vst3Module::CallEntry(std::string& error)
{
#if defined(_WIN32)
  // Optional on Windows.
  auto init = reinterpret_cast<InitProc>(library.Symbol("InitDll"));
  entered = !init || init();
#else
  auto enter = reinterpret_cast<EnterProc>(library.Symbol("ModuleEntry"));
  entered = enter && enter(nullptr);
#endif
  if (!entered) error = path + ": the module entry failed or is missing";
  return entered;
}

void Vst3Module::CallExit()
{
  if (!entered) return;
#if defined(_WIN32)
  auto leave = reinterpret_cast<LeaveProc>(library.Symbol("ExitDll"));
#else
  auto leave = reinterpret_cast<LeaveProc>(library.Symbol("ModuleExit"));
#endif
  if (leave) leave();
  entered = false;
}

Vst3Module::~Vst3Module()
{
  if (factory) factory->release();
  CallExit();
}

bool Vst3Module::FindProcessorClass(PClassInfo& info) const
{
  for (int32 i = 0; i < factory->countClasses(); ++i)
    if (factory->getClassInfo(i, &info) == kResultOk &&
        std::strcmp(info.category, kAudioEffectClass) == 0)
      return true;
  return false;
}

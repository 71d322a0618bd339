// The module's exported entry. The VST 2.4 adapter and the equalizer are not
// linked in yet: the entry exists so that hosts and tests can find it, and it
// answers with no effect until there is one to hand out.
#if defined(_WIN32)
#define ORVEL_EXPORT extern "C" __declspec(dllexport)
#else
#define ORVEL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

struct AEffect;
typedef long long (*HostCallback)(AEffect*, int, int, long long, void*, float);

ORVEL_EXPORT AEffect* VSTPluginMain(HostCallback)
{
  return nullptr;
}

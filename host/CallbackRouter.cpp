#include "host/CallbackRouter.h"

#include "host/HostContext.h"

#include <mutex>
#include <unordered_map>

namespace
{

struct Routes
{
  std::mutex mutex;
  std::unordered_map<AEffect*, HostContext*> hosts;
};

Routes& TheRoutes()
{
  static Routes routes;
  return routes;
}

thread_local HostContext* creatingHost = nullptr;

// Answers calls that belong to no effect of ours (a stray call after
// effClose, or one from a thread the entry started); nobody reads its log.
HostContext& Unrouted()
{
  static HostContext host;
  return host;
}

HostContext* Find(AEffect* effect)
{
  if (effect)
  {
    Routes& routes = TheRoutes();
    std::lock_guard<std::mutex> lock(routes.mutex);
    auto found = routes.hosts.find(effect);
    if (found != routes.hosts.end()) return found->second;
  }
  return creatingHost;
}

} // namespace

VstIntPtr CallbackRouter::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                   VstIntPtr value, void* ptr, float opt)
{
  HostContext* host = Find(effect);
  return (host ? *host : Unrouted()).Answer(opcode, index, value, ptr, opt);
}

void CallbackRouter::Register(AEffect* effect, HostContext* host)
{
  Routes& routes = TheRoutes();
  std::lock_guard<std::mutex> lock(routes.mutex);
  routes.hosts[effect] = host;
}

void CallbackRouter::Unregister(AEffect* effect)
{
  Routes& routes = TheRoutes();
  std::lock_guard<std::mutex> lock(routes.mutex);
  routes.hosts.erase(effect);
}

CallbackRouter::EntryScope::EntryScope(HostContext& host) : previous(creatingHost)
{
  creatingHost = &host;
}

CallbackRouter::EntryScope::~EntryScope()
{
  creatingHost = previous;
}

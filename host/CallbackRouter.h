// The one host callback handed to every module. It finds the HostContext
// of the calling effect by the effect record's address; while an entry
// function runs, the record is not known yet, so calls made on that thread
// go to the context that is creating the effect.
#pragma once

#include "vst/VstInterface.h"

class HostContext;

class CallbackRouter
{
public:
  static VstIntPtr Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                            void* ptr, float opt);

  static void Register(AEffect* effect, HostContext* host);
  static void Unregister(AEffect* effect);

  // Routes this thread's calls from unknown effects to host while it lives.
  class EntryScope
  {
  public:
    explicit EntryScope(HostContext& host);
    ~EntryScope();
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;

  private:
    HostContext* previous;
  };
};

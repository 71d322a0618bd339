#pragma once

#include "host/VstPlugin.h"

#include <memory>

// The equalizer made by the product's factory, for programs that link the
// plug-in instead of loading the module: behind the host library, driven
// through its effect record and answered by its HostContext as a loaded
// module would be; not opened.
std::unique_ptr<VstPlugin> CreateVelmarra();

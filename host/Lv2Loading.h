// LV2 plug-ins come through lilv, which this host has on Linux only.
#pragma once

#include "host/HostedPlugin.h"

#include <memory>
#include <string>

// A bundle folder or a plug-in URI, instantiated at 44.1 kHz until Prepare
// says otherwise. None, with the reason in error, when it cannot be loaded.
std::unique_ptr<HostedPlugin> LoadLv2Plugin(const std::string& bundleOrUri, std::string& error);

#pragma once

#include "vst/VstInterface.h"

class IPlugVST;

// Made by the product: the one plug-in class the module's entry creates.
IPlugVST* CreatePlugin(audioMasterCallback host);

#pragma once

#include "clapfmt/ClapInterface.h"

class IPlugClap;

// The C side of a plug-in object: its function table and the extension
// tables it answers, each entry forwarding to the IPlugClap behind it.
void FillClapObject(clap_plugin_t& object, const clap_plugin_descriptor_t* descriptor,
                    IPlugClap* plug);

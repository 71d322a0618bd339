#pragma once

// The format this build of the plug-in speaks. The build names the format's
// base class and its header, so that the product's source is compiled once
// per format and includes none of them by name.
#include ORVEL_FORMAT_BASE_HEADER

using FormatBase = ORVEL_FORMAT_BASE;

// Made by the product: the one plug-in class a format's entry creates; none
// when it could not be made whole.
FormatBase* CreatePlugin(FormatBase::HostHandle host);

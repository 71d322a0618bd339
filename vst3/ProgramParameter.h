#pragma once

#include "vst3/Vst3Interface.h"

// Parameter ids are the plug-in's parameter indexes; one more parameter,
// outside them, selects a program of the one program list, by the
// interface's rule for stepped values.
namespace program_parameter
{

inline constexpr vst3::ParamID kId = 100;
inline constexpr vst3::ProgramListID kListId = 1;

// The program a normalised value selects, of count programs.
int ProgramAt(double normalized, int count);
double NormalizedOf(int program, int count);

} // namespace program_parameter

#pragma once

#include "plug/EqParameterTable.h"

#include <array>
#include <cstdint>

// The configurations every cross-build and cross-format render covers.
namespace render_configurations
{

// High-pass, the four bands, the output gain, oversampling.
constexpr int kSections = 7;
constexpr int kCount = 1 << kSections;

using Settings = std::array<double, ParamCount>;

// Each bit of a configuration switches one section on, with frequencies away
// from the defaults; plain values.
Settings ConfigurationSettings(int configuration);

// The same samples on every platform: integer arithmetic only, values up to
// 2 in magnitude with now and then a subnormal, a signed zero, a huge value,
// an infinity or a NaN.
double Sample(uint32_t& state, int64_t i);

} // namespace render_configurations

#pragma once

#include "vst3/Vst3Interface.h"

// What the module tells a VST3 host about itself. The two class ids are
// stored in hosts' projects: they never change.
namespace vst3_identity
{

inline constexpr vst3::Uid kProcessorCid =
    vst3::MakeUid(0x0E56E922, 0x941246D1, 0x8C02B1FD, 0x9FB8BC21);
inline constexpr vst3::Uid kControllerCid =
    vst3::MakeUid(0xA99C4361, 0xCC8C40BC, 0x81497287, 0xACEF13ED);

inline constexpr const char* kVendor = "Tarvossa Audio";
inline constexpr const char* kUrl = "";
inline constexpr const char* kEmail = "";
inline constexpr const char* kName = "Orvel EQ";
inline constexpr const char* kControllerName = "Orvel EQ Controller";
inline constexpr const char* kVersion = "2.0.0";
inline constexpr const char* kSubCategories = "Fx|EQ";
// 3.7 or later: the processor answers IProcessContextRequirements.
inline constexpr const char* kSdkVersion = "VST 3.7.14";

} // namespace vst3_identity

#pragma once

#include <cstdint>

// A four-character code as plug-in identities use it: the first character
// in the most significant byte.
constexpr int32_t FourCharCode(char a, char b, char c, char d)
{
  return int32_t((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
                 (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d)));
}

// Whole files read and written as bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FileBytes
{
public:
  static std::optional<std::vector<std::uint8_t>> Read(const std::string& path);
  static bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes);
  static bool Write(const std::string& path, const std::string& text);
};

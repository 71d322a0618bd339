// Whole files read and written as bytes. A file is written through
// OutputFile: whole or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class OutputFile;

class FileBytes
{
public:
  // None, with error set to "PATH: reason", when the file cannot be read.
  static std::optional<std::vector<std::uint8_t>> Read(const std::string& path, std::string& error);
  // False, with error set to "PATH: reason", when the file cannot be
  // written; an old file of that name is then as it was.
  static bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::string& error);
  static bool Write(const std::string& path, const std::string& text, std::string& error);
  // The same into an output already created, which is then committed.
  static bool Write(OutputFile& output, const std::vector<std::uint8_t>& bytes, std::string& error);
};

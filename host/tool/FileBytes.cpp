#include "host/tool/FileBytes.h"

#include <fstream>
#include <iterator>

std::optional<std::vector<std::uint8_t>> FileBytes::Read(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

bool FileBytes::Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();
  return bool(file);
}

bool FileBytes::Write(const std::string& path, const std::string& text)
{
  return Write(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

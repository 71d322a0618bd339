#include "host/tool/FileBytes.h"

#include "host/tool/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

bool Failed(const std::string& path, std::string& error)
{
  error = path + ": " + std::strerror(errno);
  return false;
}

} // namespace

std::optional<std::vector<std::uint8_t>> FileBytes::Read(const std::string& path,
                                                         std::string& error)
{
  File file(std::fopen(path.c_str(), "rb"), std::fclose);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  // A folder opens for reading; its first read fails and says why.
  while (file)
  {
    std::size_t read = std::fread(buffer, 1, sizeof(buffer), file.get());
    bytes.insert(bytes.end(), buffer, buffer + read);
    if (read < sizeof(buffer)) break;
  }
  if (!file || std::ferror(file.get()))
  {
    Failed(path, error);
    return std::nullopt;
  }
  return bytes;
}

bool FileBytes::Write(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      std::string& error)
{
  OutputFile output(path);
  if (output.Create()) return Write(output, bytes, error);
  error = output.Error();
  return false;
}

bool FileBytes::Write(OutputFile& output, const std::vector<std::uint8_t>& bytes,
                      std::string& error)
{
  File file(std::fopen(output.Path().c_str(), "wb"), std::fclose);
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fclose(file.release()) != 0)
    return Failed(output.Target(), error);
  if (output.Commit()) return true;
  error = output.Error();
  return false;
}

bool FileBytes::Write(const std::string& path, const std::string& text, std::string& error)
{
  return Write(path, std::vector<std::uint8_t>(text.begin(), text.end()), error);
}

// A file that appears whole or not at all. It is written under a temporary
// name in its target's folder and renamed over the target once complete, so
// that until then, and after any failure, an old file of that name is as it
// was. The temporary is removed unless committed, also when the process is
// ended by a signal on the way; so one output is written at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

class OutputFile
{
public:
  // A file the command reads, by what it is to the command ("the input").
  struct ReadFile
  {
    const char* role;
    std::string path;
  };

  // Why target must not be written, when it is one of the files read: the
  // same file by device and inode, however it is named.
  static std::optional<std::string> Overwrites(const std::string& target,
                                               const std::vector<ReadFile>& read);

  explicit OutputFile(const std::string& target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Makes the empty temporary. False, with Error() set, when the target is
  // a folder or something else than a file, or its folder takes no file.
  bool Create();
  const std::string& Target() const { return target; }
  // Where the writer writes: the temporary.
  const std::string& Path() const { return temporary; }
  // The written temporary takes the target's place.
  bool Commit();
  // "TARGET: reason".
  const std::string& Error() const { return error; }

private:
  bool Failed(const std::string& reason);

  std::string target;
  // The file that is replaced: the target, or where its symbolic link leads.
  std::string replaced;
  std::string temporary;
  std::string error;
};

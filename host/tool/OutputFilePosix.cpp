#include "host/tool/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace
{

// What ends the process while an output is written, from the user, the
// system or a plug-in that crashes.
const int kEndingSignals[] = {SIGHUP,  SIGINT, SIGTERM, SIGXFSZ, SIGABRT,
                              SIGSEGV, SIGBUS, SIGFPE,  SIGILL};
struct sigaction previousActions[std::size(kEndingSignals)];
// The temporary for the signal handler, which can only read plain memory.
char pendingTemporary[4096];

bool IsFault(int signal)
{
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

void RestorePreviousActions()
{
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    sigaction(kEndingSignals[i], &previousActions[i], nullptr);
}

void RemovePendingTemporary(int signal, siginfo_t* info, void*)
{
  if (pendingTemporary[0]) unlink(pendingTemporary);
  pendingTemporary[0] = 0;
  RestorePreviousActions();
  // A fault happens again on return, under the action it had before; any
  // other signal is raised again to end the process as it would have.
  if (!IsFault(signal) || info->si_code <= 0) raise(signal);
}

void WatchFor(const std::string& temporary)
{
  if (temporary.size() >= sizeof(pendingTemporary)) return;
  std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
  struct sigaction action = {};
  action.sa_sigaction = RemovePendingTemporary;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
  {
    sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    // A signal ignored (nohup's hangup, a file-size limit's) stays ignored.
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
  }
}

void StopWatching()
{
  if (!pendingTemporary[0]) return;
  RestorePreviousActions();
  pendingTemporary[0] = 0;
}

// The file a name leads to: through a symbolic link, the file it points to,
// which is what writing to the name would have changed.
std::string Followed(const std::string& path)
{
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  std::filesystem::path followed = std::filesystem::canonical(path, error);
  return error ? path : followed.string();
}

std::string Reason(int number)
{
  return std::strerror(number);
}

} // namespace

std::optional<std::string> OutputFile::Overwrites(const std::string& target,
                                                  const std::vector<ReadFile>& read)
{
  struct stat written;
  if (stat(target.c_str(), &written) != 0) return std::nullopt;
  for (const ReadFile& file : read)
  {
    struct stat other;
    if (stat(file.path.c_str(), &other) == 0 && other.st_dev == written.st_dev &&
        other.st_ino == written.st_ino)
      return target + " is the same file as " + file.role + " " + file.path +
             "; it is not overwritten";
  }
  return std::nullopt;
}

OutputFile::OutputFile(const std::string& path) : target(path), replaced(Followed(path)) {}

OutputFile::~OutputFile()
{
  if (temporary.empty()) return;
  unlink(temporary.c_str());
  StopWatching();
}

bool OutputFile::Failed(const std::string& reason)
{
  error = target + ": " + reason;
  return false;
}

bool OutputFile::Create()
{
  struct stat old;
  bool exists = stat(replaced.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return Failed(Reason(EISDIR));
  if (exists && !S_ISREG(old.st_mode)) return Failed("not a regular file");
  std::filesystem::path where(replaced);
  // The name keeps the target's ending, which chooses the form of a plot.
  std::string name = ".orvel-host-" + std::to_string(getpid()) + "-";
  for (int attempt = 0;; ++attempt)
  {
    std::string candidate =
        (where.parent_path() / (name + std::to_string(attempt) + "-" + where.filename().string()))
            .string();
    // Made as a new file would be, under the umask; a replaced file's own
    // permissions are kept.
    int file = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0 && errno == EEXIST) continue;
    if (file < 0) return Failed(Reason(errno));
    if (exists) fchmod(file, old.st_mode & 07777);
    close(file);
    temporary = candidate;
    WatchFor(temporary);
    return true;
  }
}

bool OutputFile::Commit()
{
  // On disk before it takes the old file's place, so that a crash of the
  // system cannot leave an empty file under the target's name.
  int file = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  bool synced = file >= 0 && fsync(file) == 0;
  int syncError = errno;
  if (file >= 0) close(file);
  if (!synced) return Failed(Reason(syncError));
  if (std::rename(temporary.c_str(), replaced.c_str()) != 0) return Failed(Reason(errno));
  StopWatching();
  temporary.clear();
  return true;
}

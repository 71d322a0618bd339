#include "tests/host/HostProgramRun.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

constexpr double kPi = 3.14159265358979323846;

// One folder per process, so that trees tested at the same time share no
// files; removed when the tests end.
class ScratchFolder
{
public:
  ScratchFolder()
    : path(std::filesystem::path(::testing::TempDir()) /
           ("orvel_host_program_" + std::to_string(getpid())))
  {
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string File(const std::string& name) const { return (path / name).string(); }

private:
  std::filesystem::path path;
};

} // namespace

std::string Scratch(const std::string& name)
{
  static ScratchFolder folder;
  return folder.File(name);
}

std::string FreshFolder(const std::string& name)
{
  std::string folder = Scratch(name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::string Contents(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool Contains(const std::string& text, const std::string& part)
{
  return text.find(part) != std::string::npos;
}

ProgramRun OrvelHost(const std::vector<std::string>& arguments, const Surroundings& around)
{
  std::string out = Scratch("stdout"), err = Scratch("stderr");
  std::vector<std::string> words = {ORVEL_HOST_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0)
  {
    int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(outFile, 1);
    dup2(errFile, 2);
    if (!around.standardInput.empty())
    {
      int inFile = open(around.standardInput.c_str(), O_RDONLY);
      if (inFile < 0) _exit(127);
      dup2(inFile, 0);
    }
    if (!around.folder.empty() && chdir(around.folder.c_str()) != 0) _exit(127);
    if (around.fileLimit != RLIM_INFINITY)
    {
      signal(SIGXFSZ, around.limitKills ? SIG_DFL : SIG_IGN);
      rlimit limit{around.fileLimit, around.fileLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ProgramRun{exitCode, Contents(out), Contents(err)};
}

void WriteFloatWav(const std::string& path, const Audio& audio, int format)
{
  SF_INFO info{};
  info.channels = audio.channels;
  info.samplerate = audio.rate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_double(file, audio.samples.data(), sf_count_t(audio.Frames()));
  sf_close(file);
}

Audio ReadAudio(const std::string& path)
{
  SF_INFO info{};
  Audio audio;
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return audio;
  audio.channels = info.channels;
  audio.rate = info.samplerate;
  audio.samples.resize(std::size_t(info.frames) * std::size_t(info.channels));
  sf_readf_double(file, audio.samples.data(), info.frames);
  sf_close(file);
  return audio;
}

Audio MonoSine(double frequency, double amplitude, int rate, std::size_t frames)
{
  Audio audio{1, rate, std::vector<double>(frames)};
  for (std::size_t i = 0; i < frames; ++i)
    audio.samples[i] = double(float(amplitude * std::sin(2 * kPi * frequency * double(i) / rate)));
  return audio;
}

// What orvel-host does to the files around it: an output never replaces a
// file the command reads, appears whole or not at all, and leaves nothing
// behind; an input cut short is said to be; a module is found by its name.
#include "tests/host/HostProgramRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace
{

namespace fs = std::filesystem;

// Every file in a folder with its bytes, links as where they lead.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
  {
    std::string name = entry.path().filename().string();
    files[name] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string()
                                     : Contents(entry.path().string());
  }
  return files;
}

// Names only, for a message when a snapshot differs.
std::string Names(const std::map<std::string, std::string>& files)
{
  std::string names;
  for (const auto& [name, bytes] : files)
    names += name + " (" + std::to_string(bytes.size()) + ") ";
  return names;
}

void WriteText(const std::string& path, const std::string& text)
{
  std::ofstream(path, std::ios::binary) << text;
}

std::string Stereo16BitWav(const std::string& path, std::size_t frames)
{
  Audio audio = MonoSine(440, 0.5, 44100, frames);
  Audio stereo{2, audio.rate, {}};
  for (double sample : audio.samples) stereo.samples.insert(stereo.samples.end(), {sample, sample});
  WriteFloatWav(path, stereo, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  return path;
}

} // namespace

// A folder with a module, an input and other names for both.
std::string FolderOfNames()
{
  std::string folder = FreshFolder("same-file");
  fs::copy_file(ORVEL_EQ_MODULE, folder + "/plug.so");
  Stereo16BitWav(folder + "/in.wav", 4410);
  fs::create_directories(folder + "/sub");
  fs::create_symlink("in.wav", folder + "/link.wav");
  fs::create_hard_link(folder + "/in.wav", folder + "/hard.wav");
  fs::create_symlink("plug.so", folder + "/plug-link.csv");
  fs::create_hard_link(folder + "/plug.so", folder + "/plug-hard.fxp");
  return folder;
}

TEST(HostProgramFiles, AnOutputThatIsAnInputOrTheModuleIsRefusedAndTouchesNothing)
{
  // Another spelling of the path, a symbolic link or a hard link: the same
  // file by device and inode, whatever its name.
  const std::string in = "in.wav";
  const std::string absolute = Scratch("same-file") + "/";
  const std::vector<std::vector<std::string>> cases = {
      {"render", "./plug.so", in, "./in.wav"},
      {"render", "./plug.so", in, absolute + "in.wav"},
      {"render", "./plug.so", in, "sub/../in.wav"},
      {"render", "./plug.so", in, "link.wav"},
      {"render", "./plug.so", in, "hard.wav"},
      {"render", "./plug.so", "link.wav", "in.wav"},
      {"render", "./plug.so", in, "plug.so"},
      {"render", absolute + "plug.so", in, "plug-hard.fxp"},
      {"save-state", "./plug.so", "plug-hard.fxp"},
      {"save-state", "plug-link.csv", "plug.so"},
      {"response", "./plug.so", "plug-link.csv"},
  };
  for (const auto& arguments : cases)
  {
    std::string folder = FolderOfNames();
    std::map<std::string, std::string> before = Snapshot(folder);
    std::string shown = arguments[0] + " " + arguments[1] + " ... " + arguments.back();
    ProgramRun run = OrvelHost(arguments, {folder});
    EXPECT_EQ(run.status, 2) << shown << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, arguments.back() + " is the same file as the")) << run.err;
    std::map<std::string, std::string> after = Snapshot(folder);
    EXPECT_TRUE(after == before) << shown << ": " << Names(before) << "became " << Names(after);
  }
}

TEST(HostProgramFiles, AWriteThatFailsLeavesTheOldOutputAsItWasAndNoTemporary)
{
  // A file-size limit makes every write fail part way, as a full disk does;
  // each limit still holds what orvel-host says on stderr.
  struct Case
  {
    std::vector<std::string> arguments; // the output last
    rlim_t limit;
  };
  std::string folder = FreshFolder("limited");
  std::string floatWav = Scratch("limited-float.wav"), pcmWav = Scratch("limited-16.wav");
  WriteFloatWav(floatWav, MonoSine(440, 0.5, 44100, 22050));
  Stereo16BitWav(pcmWav, 22050);
  const Case cases[] = {
      {{"render", ORVEL_EQ_MODULE, floatWav, "out.wav"}, 8192},
      {{"render", ORVEL_EQ_MODULE, pcmWav, "--set", "Gain=-3", "out.wav"}, 8192},
      {{"save-state", ORVEL_EQ_MODULE, "out.fxb"}, 1024},
      {{"save-state", ORVEL_EQ_MODULE, "out.state"}, 64},
      {{"response", ORVEL_EQ_MODULE, "--phase", "out.csv"}, 4096},
      {{"response", ORVEL_EQ_MODULE, "out.png"}, 4096},
  };
  for (const Case& c : cases)
  {
    const std::string& output = c.arguments.back();
    WriteText(folder + "/" + output, std::string(50000, 'o'));
    std::map<std::string, std::string> before = Snapshot(folder);
    ProgramRun run = OrvelHost(c.arguments, {folder, c.limit});
    EXPECT_EQ(run.status, 1) << output << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, output + ": ")) << run.err;
    std::map<std::string, std::string> after = Snapshot(folder);
    EXPECT_TRUE(after == before) << output << ": " << Names(before) << "became " << Names(after);
    // Without the limit the same command replaces the old file.
    ProgramRun unlimited = OrvelHost(c.arguments, {folder});
    EXPECT_EQ(unlimited.status, 0) << output << ": " << unlimited.err;
    EXPECT_EQ(Snapshot(folder).size(), before.size()) << output;
    EXPECT_TRUE(Contents(folder + "/" + output) != before[output]) << output;
    fs::remove(folder + "/" + output);
  }
}

TEST(HostProgramFiles, ARunEndedByASignalLeavesTheOldOutputAndNoTemporary)
{
  std::string folder = FreshFolder("killed");
  std::string in = Stereo16BitWav(Scratch("killed.wav"), 22050);
  WriteText(folder + "/out.wav", std::string(50000, 'o'));
  std::map<std::string, std::string> before = Snapshot(folder);
  ProgramRun run = OrvelHost({"render", ORVEL_EQ_MODULE, in, "out.wav"}, {folder, 8192, true});
  EXPECT_EQ(run.status, -1) << "SIGXFSZ ends the process: " << run.err;
  std::map<std::string, std::string> after = Snapshot(folder);
  EXPECT_TRUE(after == before) << Names(before) << "became " << Names(after);
}

TEST(HostProgramFiles, AnOutputKeepsThePermissionsOfTheFileItReplaces)
{
  std::string folder = FreshFolder("permissions");
  std::string state = folder + "/shared.fxp";
  WriteText(state, "old");
  fs::permissions(state, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read);
  fs::perms old = fs::status(state).permissions();
  ASSERT_EQ(OrvelHost({"save-state", ORVEL_EQ_MODULE, state}).status, 0);
  EXPECT_EQ(fs::status(state).permissions(), old);
  EXPECT_NE(Contents(state), "old");
}

TEST(HostProgramFiles, AWavCutShortIsRenderedAsFarAsItGoesWithAWarning)
{
  // The test effect doubles its input; a WAV written here, then cut: its
  // header still counts every frame.
  struct Case
  {
    int format;
    std::size_t frameBytes; // mono
    std::size_t bytesCut;
    std::size_t framesMissing;
  };
  const std::size_t frames = 3000;
  const Case cases[] = {
      {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4, 0, 0},
      {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4, 400, 100},
      {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 74, 37},
      // Part of a frame is no frame.
      {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 3, 3 * 1000 - 1, 1000},
      {SF_FORMAT_WAVEX | SF_FORMAT_DOUBLE, 8, 8 * 2999, 2999},
  };
  Audio in = MonoSine(440, 0.25, 44100, frames);
  for (const Case& c : cases)
  {
    std::string inPath = Scratch("short.wav"), outPath = Scratch("short-out.wav");
    WriteFloatWav(inPath, in, c.format);
    fs::resize_file(inPath, fs::file_size(inPath) - c.bytesCut);
    ProgramRun run = OrvelHost({"render", ORVEL_FAKE_EFFECT, inPath, outPath});
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t kept = frames - c.framesMissing;
    Audio out = ReadAudio(outPath);
    ASSERT_EQ(out.Frames(), kept) << c.bytesCut;
    if (c.framesMissing == 0)
    {
      EXPECT_FALSE(Contains(run.err, "warning")) << run.err;
      continue;
    }
    std::string warning = inPath + ": warning: the data ends " + std::to_string(c.framesMissing) +
                          " frames short of the " + std::to_string(frames) +
                          " its header gives; rendered the " + std::to_string(kept);
    EXPECT_TRUE(Contains(run.err, warning)) << run.err;
  }
}

TEST(HostProgramFiles, ABareModuleNameIsTheFileOfThatNameInTheCurrentFolder)
{
  std::string folder = FreshFolder("bare");
  fs::copy_file(ORVEL_EQ_MODULE, folder + "/orvel-eq.so");
  ProgramRun info = OrvelHost({"info", "orvel-eq.so"}, {folder});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_TRUE(Contains(info.out, "Orvel EQ")) << info.out;
  ProgramRun missing = OrvelHost({"info", "orvel-eq.so"}, {Scratch("")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(Contains(missing.err, "orvel-eq.so")) << missing.err;
}

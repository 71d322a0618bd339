// What orvel-host says and writes around a render: clipping, the output's
// form by its ending, changes of channels and rate, states and programs,
// several inputs at once, standard input and output; and how it talks: quiet
// unless a terminal watches, a progress line there, one-line usage errors.
#include "tests/host/HostProgramRun.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size)
{
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | std::uint8_t(bytes.at(at + i));
  return value;
}

int FormatOf(const std::string& path)
{
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return 0;
  sf_close(file);
  return info.format;
}

Audio Channels(int channels, int rate, std::size_t frames)
{
  Audio audio{channels, rate, {}};
  Audio sine = MonoSine(440, 0.5, rate, frames);
  for (double sample : sine.samples)
  {
    for (int c = 0; c < channels; ++c) audio.samples.push_back(sample / (c + 1));
  }
  return audio;
}

std::string Sixteen(const std::string& name, int channels = 2, int rate = 44100,
                    std::size_t frames = 4410)
{
  std::string path = Scratch(name);
  WriteFloatWav(path, Channels(channels, rate, frames), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  return path;
}

// orvel-host with every standard stream on a pseudo-terminal: what it
// showed there.
std::string OnATerminal(const std::vector<std::string>& arguments)
{
  std::vector<std::string> words = {ORVEL_HOST_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int terminal = -1;
  pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0)
  {
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string shown;
  char buffer[4096];
  for (ssize_t got; (got = read(terminal, buffer, sizeof(buffer))) > 0;) shown.append(buffer, got);
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  return shown;
}

} // namespace

TEST(HostProgramRender, ClippingIsCountedWithItsPeakAndFloatKeepsWhatWouldClip)
{
  // The test effect doubles its input: a sine of 0.75 peaks at 1.5 out.
  std::string in = Scratch("hot.wav");
  WriteFloatWav(in, MonoSine(1000, 0.75, 44100, 4410), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  Audio read = ReadAudio(in);
  std::size_t beyond = 0;
  double peak = 0;
  for (double sample : read.samples)
  {
    beyond += std::fabs(2 * sample) > 1;
    peak = std::max(peak, std::fabs(2 * sample));
  }
  char said[128];
  std::snprintf(said, sizeof(said), "%zu samples beyond full scale clipped, peak +%.2f dBFS",
                2 * beyond, 20 * std::log10(peak));
  std::string sixteen = Scratch("hot-out.wav");
  ProgramRun clipped = OrvelHost({"render", ORVEL_FAKE_EFFECT, in, sixteen});
  ASSERT_EQ(clipped.status, 0) << clipped.err;
  EXPECT_TRUE(Contains(clipped.err, said)) << said << "\n" << clipped.err;
  EXPECT_EQ(FormatOf(sixteen), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  for (double sample : ReadAudio(sixteen).samples) ASSERT_LE(std::fabs(sample), 1.0);

  for (const char* name : {"hot-float.wav", "hot-float.aiff"})
  {
    std::string floats = Scratch(name);
    ProgramRun kept = OrvelHost({"render", ORVEL_FAKE_EFFECT, in, floats, "--float"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_FALSE(Contains(kept.err, "clipped")) << kept.err;
    EXPECT_EQ(FormatOf(floats) & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT) << name;
    Audio out = ReadAudio(floats);
    ASSERT_EQ(out.Frames(), read.Frames()) << name;
    for (std::size_t i = 0; i < read.Frames(); ++i)
      ASSERT_EQ(out.samples[2 * i], 2 * read.samples[i]) << name << " frame " << i;
  }
  std::string bytes = Contents(Scratch("hot-float.wav"));
  EXPECT_EQ(LittleEndian(bytes, 20, 2), 3u); // IEEE float
  EXPECT_EQ(LittleEndian(bytes, 34, 2), 32u);
}

TEST(HostProgramRender, TheOutputsEndingChoosesItsFormAndAnUnknownOneIsRefusedBeforeAnyWork)
{
  std::string in = Sixteen("forms-in.wav");
  std::string reference = Scratch("forms.wav");
  ASSERT_EQ(OrvelHost({"render", ORVEL_EQ_MODULE, in, reference}).status, 0);
  Audio expected = ReadAudio(reference);
  // libsndfile scales floats to FLAC's integers by one step less than to
  // WAV's and AIFF's: a sample may differ by one step of 16 bits.
  struct Case
  {
    const char* name;
    int format;
    double tolerance; // none for the lossy Ogg
  };
  const double step = 1.0 / 32768;
  const Case cases[] = {
      {"forms.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.5 * step},
      {"forms.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 0},
      {"forms.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 0},
      {"forms.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0},
      {"forms.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, -1},
  };
  for (const Case& c : cases)
  {
    std::string out = Scratch(c.name);
    ProgramRun run = OrvelHost({"render", ORVEL_EQ_MODULE, in, out});
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(FormatOf(out), c.format) << c.name;
    Audio audio = ReadAudio(out);
    EXPECT_EQ(audio.channels, 2) << c.name;
    EXPECT_EQ(audio.rate, 44100) << c.name;
    ASSERT_EQ(audio.Frames(), expected.Frames()) << c.name;
    for (std::size_t i = 0; c.tolerance >= 0 && i < audio.samples.size(); ++i)
      ASSERT_LE(std::fabs(audio.samples[i] - expected.samples[i]), c.tolerance) << c.name << i;
  }
  // Float samples a FLAC cannot hold become 24-bit.
  std::string floats = Scratch("forms-float.wav"), flac = Scratch("forms-24.flac");
  WriteFloatWav(floats, MonoSine(440, 0.25, 48000, 1000));
  ASSERT_EQ(OrvelHost({"render", ORVEL_EQ_MODULE, floats, flac}).status, 0);
  EXPECT_EQ(FormatOf(flac), SF_FORMAT_FLAC | SF_FORMAT_PCM_24);

  struct Refused
  {
    std::vector<std::string> arguments;
    const char* said;
  };
  std::string folder = FreshFolder("forms-refused");
  const Refused refused[] = {
      {{"out.mp3"}, "out.mp3: the output is written as .wav, .flac, .aif, .aiff or .ogg"},
      {{"out"}, "out: the output is written as"},
      {{"out.wav.txt"}, "out.wav.txt: the output is written as"},
      {{"out.flac", "--float"}, "--float is for WAV and AIFF"},
      {{"out.ogg", "--float"}, "--float is for WAV and AIFF"},
  };
  for (const Refused& r : refused)
  {
    std::vector<std::string> arguments = {"render",    ORVEL_EQ_MODULE, in,
                                          "--verbose", "--set",         "Gain=-1"};
    arguments.insert(arguments.end(), r.arguments.begin(), r.arguments.end());
    ProgramRun run = OrvelHost(arguments, {folder});
    EXPECT_EQ(run.status, 2) << r.arguments[0];
    EXPECT_TRUE(Contains(run.err, r.said)) << run.err;
    EXPECT_FALSE(Contains(run.err, "normalised")) << "the plug-in was loaded: " << run.err;
    EXPECT_TRUE(fs::is_empty(folder)) << r.arguments[0];
  }
  // The usage says what is read and written.
  ProgramRun help = OrvelHost({"help", "render"});
  for (const char* form : {"WAV", "AIFF", "FLAC", "Ogg", ".wav, .flac, .aif or .aiff, .ogg"})
    EXPECT_TRUE(Contains(help.out, form)) << form;
}

TEST(HostProgramRender, AChangeOfChannelsOrRateIsSaidAndNothingElse)
{
  struct Case
  {
    int channels;
    const char* rate; // --rate, or "" for the file's
    std::vector<const char*> said;
  };
  const Case cases[] = {
      {2, "", {}},
      {2, "44100", {}},
      {1, "", {"1 channel in, 2 out (one per plug-in output); the plug-in's 2 inputs take them"}},
      {6, "", {"6 channels in, 2 out", "the plug-in takes the first 2, the other 4 are left out"}},
      {2, "48000", {"the plug-in runs at 48000 Hz, the file is 44100 Hz; nothing is resampled"}},
  };
  for (const Case& c : cases)
  {
    std::string in = Sixteen("channels-in.wav", c.channels);
    std::string out = Scratch("channels-out.wav");
    std::vector<std::string> arguments = {"render", ORVEL_EQ_MODULE, in, out};
    if (*c.rate) arguments.insert(arguments.end(), {"--rate", c.rate});
    ProgramRun run = OrvelHost(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    if (c.said.empty())
    {
      EXPECT_EQ(run.err, "") << c.channels << " " << c.rate;
    }
    for (const char* text : c.said) EXPECT_TRUE(Contains(run.err, text)) << text << "\n" << run.err;
    Audio audio = ReadAudio(out);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.rate, 44100);
  }
}

TEST(HostProgramRender, AStateOrAProgramRendersAsTheSameSettingsGivenBySet)
{
  std::string in = Sixteen("state-in.wav");
  const std::vector<std::string> settings = {"--set",          "HPF=80 Hz", "--set",
                                             "MF Level 1=6.5", "--set",     "Gain=-2"};
  auto render = [&](const std::string& out, std::vector<std::string> extra)
  {
    std::vector<std::string> arguments = {"render", ORVEL_EQ_MODULE, in, Scratch(out)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ProgramRun run = OrvelHost(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return Contents(Scratch(out));
  };
  std::string set = render("by-set.wav", settings);
  std::string plain = render("plain.wav", {});
  ASSERT_NE(set, plain);
  for (const char* name : {"preset.state", "preset.fxp", "preset.fxb"})
  {
    std::vector<std::string> save = {"save-state", ORVEL_EQ_MODULE, Scratch(name)};
    save.insert(save.end(), settings.begin(), settings.end());
    ASSERT_EQ(OrvelHost(save).status, 0) << name;
    EXPECT_EQ(render("by-state.wav", {"--state", Scratch(name)}), set) << name;
  }
  // Program 2 of a bank made here from a saved one, in the published layout:
  // a 156-byte head, then per program a 56-byte head and big-endian floats.
  ASSERT_EQ(OrvelHost({"save-state", ORVEL_EQ_MODULE, Scratch("plain.fxb")}).status, 0);
  std::string bank = Contents(Scratch("plain.fxb"));
  auto put = [&](int program, int parameter, float value)
  {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    std::size_t at = 156 + std::size_t(program) * 96 + 56 + std::size_t(parameter) * 4;
    for (int i = 0; i < 4; ++i) bank.at(at + std::size_t(i)) = char(bits >> (24 - 8 * i));
  };
  put(2, 0, 0.6f); // HPF 80 Hz, the fourth of six steps
  put(2, 8, 0.5f); // Gain -5 dB on -20 to 10
  std::ofstream(Scratch("made.fxb"), std::ios::binary) << bank;
  EXPECT_EQ(render("program.wav", {"--state", Scratch("made.fxb"), "--program", "2"}),
            render("program-set.wav", {"--set", "HPF=80 Hz", "--set", "Gain=-5"}));
  // Settings apply on top of the state.
  EXPECT_EQ(
      render("on-top.wav", {"--state", Scratch("preset.fxp"), "--set", "Gain=0"}),
      render("set-top.wav", {"--set", "HPF=80 Hz", "--set", "MF Level 1=6.5", "--set", "Gain=0"}));

  ProgramRun beyond =
      OrvelHost({"render", ORVEL_EQ_MODULE, in, Scratch("beyond.wav"), "--program", "30"});
  EXPECT_EQ(beyond.status, 2);
  EXPECT_TRUE(Contains(beyond.err, "--program 30: the plug-in has 30 programs, 0 to 29"))
      << beyond.err;
  ProgramRun other = OrvelHost(
      {"render", ORVEL_FAKE_EFFECT, in, Scratch("other.wav"), "--state", Scratch("preset.fxp")});
  EXPECT_EQ(other.status, 2) << other.err;
}

TEST(HostProgramRender, SaveStateNamesTheProgramInTheFile)
{
  // A program file's name field: 28 bytes from offset 28, after the chunk
  // head (CcnK, size, FxCk), version, ID, version and parameter count.
  std::string fxp = Scratch("named.fxp");
  ProgramRun run = OrvelHost({"save-state", ORVEL_EQ_MODULE, fxp, "--name", "Warm Vocal"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string bytes = Contents(fxp);
  ASSERT_GE(bytes.size(), 56u);
  EXPECT_EQ(bytes.substr(8, 4), "FxCk");
  EXPECT_EQ(bytes.substr(28, 11), std::string("Warm Vocal\0", 11));
  ProgramRun loaded = OrvelHost({"load-state", ORVEL_EQ_MODULE, fxp});
  EXPECT_TRUE(Contains(loaded.out, "0* Warm Vocal")) << loaded.out;

  ProgramRun tooLong =
      OrvelHost({"save-state", ORVEL_EQ_MODULE, fxp, "--name", std::string(25, 'x')});
  EXPECT_EQ(tooLong.status, 2);
  EXPECT_TRUE(Contains(tooLong.err, "at most 24 characters")) << tooLong.err;
}

TEST(HostProgramRender, SeveralInputsRenderIntoAFolderEachAsAlone)
{
  std::string folder = FreshFolder("batch-in"), outDir = FreshFolder("batch-out");
  std::string a = folder + "/a.wav", b = folder + "/b.flac";
  WriteFloatWav(a, Channels(2, 44100, 3000), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteFloatWav(b, Channels(1, 48000, 2000), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const std::vector<std::string> settings = {"--set", "Gain=-4", "--block", "100"};
  std::vector<std::string> batch = {"render", ORVEL_EQ_MODULE, a, b, "--out-dir", outDir};
  batch.insert(batch.end(), settings.begin(), settings.end());
  ProgramRun run = OrvelHost(batch);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& in : {a, b})
  {
    std::string alone = Scratch("alone-" + fs::path(in).filename().string());
    std::vector<std::string> single = {"render", ORVEL_EQ_MODULE, in, alone};
    single.insert(single.end(), settings.begin(), settings.end());
    ASSERT_EQ(OrvelHost(single).status, 0);
    EXPECT_EQ(Contents(outDir + "/" + fs::path(in).filename().string()), Contents(alone)) << in;
  }
  // An input in the folder would be its own output; two of one name would
  // be one output: refused before anything is written.
  struct Case
  {
    std::vector<std::string> inputs;
    const char* said;
  };
  fs::create_directories(folder + "/sub");
  fs::copy_file(a, folder + "/sub/a.wav");
  const Case cases[] = {
      {{a, outDir + "/a.wav"}, "is the same file as the input"},
      {{a, folder + "/sub/a.wav"}, "two inputs are named a.wav"},
      {{a, folder + "/c.mp3"}, "c.mp3: the output is written as"},
  };
  for (const Case& c : cases)
  {
    fs::remove(outDir + "/b.flac");
    std::string before = Contents(outDir + "/a.wav");
    std::vector<std::string> arguments = {"render", ORVEL_EQ_MODULE};
    arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
    arguments.insert(arguments.end(), {"--out-dir", outDir});
    ProgramRun refused = OrvelHost(arguments);
    EXPECT_EQ(refused.status, 2) << c.said;
    EXPECT_TRUE(Contains(refused.err, c.said)) << refused.err;
    EXPECT_EQ(Contents(outDir + "/a.wav"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(outDir), fs::directory_iterator()), 1);
  }
}

TEST(HostProgramRender, StandardInputAndOutputStandForFilesAndKeepTheSameFileRule)
{
  std::string in = Sixteen("piped-in.wav");
  std::string file = Scratch("piped-file.wav");
  ASSERT_EQ(OrvelHost({"render", ORVEL_EQ_MODULE, in, file, "--set", "Gain=-3"}).status, 0);
  ProgramRun piped = OrvelHost({"render", ORVEL_EQ_MODULE, "-", "-", "--set", "Gain=-3"},
                               Surroundings{"", RLIM_INFINITY, false, in});
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, Contents(file));
  EXPECT_EQ(piped.err, "");

  // Standard output is the input's file, or standard input the output's.
  ProgramRun intoInput = OrvelHost({"render", ORVEL_EQ_MODULE, Scratch("stdout"), "-"});
  EXPECT_EQ(intoInput.status, 2);
  EXPECT_TRUE(Contains(intoInput.err, "is the same file as the input")) << intoInput.err;
  std::string before = Contents(in);
  ProgramRun fromOutput =
      OrvelHost({"render", ORVEL_EQ_MODULE, "-", in}, Surroundings{"", RLIM_INFINITY, false, in});
  EXPECT_EQ(fromOutput.status, 2);
  EXPECT_TRUE(Contains(fromOutput.err, "is the same file as the input /dev/stdin"))
      << fromOutput.err;
  EXPECT_EQ(Contents(in), before);
}

TEST(HostProgramRender, QuietUnlessATerminalWatchesWhereOneProgressLineUpdatesInPlace)
{
  std::string in = Sixteen("long-in.wav", 2, 44100, 100000), out = Scratch("long-out.wav");
  ProgramRun quiet = OrvelHost({"render", ORVEL_EQ_MODULE, in, out, "--set", "Gain=-1"});
  ASSERT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  ProgramRun told =
      OrvelHost({"render", ORVEL_EQ_MODULE, in, out, "--set", "Gain=-1", "--verbose"});
  EXPECT_TRUE(Contains(told.err, "Gain = -1.0 dB")) << told.err;
  EXPECT_TRUE(Contains(told.err, "rendered 100000 frames")) << told.err;
  EXPECT_FALSE(Contains(told.err, "\r")) << told.err;

  // The terminal turns each newline into a carriage return and a newline.
  std::string shown = OnATerminal({"render", ORVEL_EQ_MODULE, in, out});
  std::string line = shown.substr(0, shown.find("\r\n"));
  EXPECT_EQ(line.rfind("\rorvel-host: rendering " + in + ": ", 0), 0u) << line;
  EXPECT_TRUE(line.size() > 22 && line.substr(line.size() - 7) == ": 100 %") << line;
  EXPECT_GT(std::count(line.begin(), line.end(), '\r'), 5) << line;
  EXPECT_TRUE(Contains(shown, "rendered 100000 frames")) << shown;
  EXPECT_EQ(OnATerminal({"render", ORVEL_EQ_MODULE, in, out, "--quiet"}), "");
}

TEST(HostProgramRender, HelpAndVersionAnswerOnStandardOutput)
{
  ProgramRun version = OrvelHost({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "orvel-host 2.0.0\n");
  for (const char* command : {"render", "distortion", "save-state"})
  {
    ProgramRun help = OrvelHost({"help", command});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_EQ(help.out, OrvelHost({command, "--help"}).out) << command;
    EXPECT_EQ(help.out.rfind(std::string("usage: orvel-host ") + command, 0), 0u) << help.out;
  }
  ProgramRun unknown = OrvelHost({"help", "bogus"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "orvel-host: no command is named 'bogus' (see orvel-host help)\n");
  for (const char* part : {"orvel-host --version", "help [COMMAND]", "standard input", "--quiet"})
    EXPECT_TRUE(Contains(OrvelHost({"help"}).out, part)) << part;
}

TEST(HostProgramRender, ThePanelsWordsAndOtherWordOrdersNameOurParameters)
{
  struct Case
  {
    const char* module;
    const char* setting;
    const char* said; // empty: refused
  };
  const Case cases[] = {
      {ORVEL_EQ_MODULE, "Output=-3", "Gain = -3.0 dB"},
      {ORVEL_EQ_MODULE, "High Pass=80 Hz", "HPF = 80 Hz"},
      {ORVEL_EQ_MODULE, "MF 1 Level=2", "MF Level 1 = 2.0 dB"},
      {ORVEL_EQ_MODULE, "level  mf 2=1", "MF Level 2 = 1.0 dB"},
      {ORVEL_EQ_MODULE, "Mid 1 Level=2", "MF Level 1 = 2.0 dB"},
      {ORVEL_EQ_MODULE, "low shelf freq=110", "LoShelf Freq = 110 Hz"},
      {ORVEL_EQ_MODULE, "High Shelf Level=3", "HiShelf Level = 3.0 dB"},
      {ORVEL_EQ_MODULE, "2\u00d7 Oversample=On", "Oversample = On"},
      {ORVEL_EQ_MODULE, "2x oversample=On", "Oversample = On"},
      {ORVEL_EQ_BUNDLE, "Output=-3", "Gain = -3.0 dB"},
      {ORVEL_EQ_MODULE, "Mid Level=2", ""},
      {ORVEL_FAKE_EFFECT, "Output=-3", ""}, // the panel is ours alone
  };
  for (const Case& c : cases)
  {
    ProgramRun run = OrvelHost(
        {"save-state", c.module, Scratch("alias.state"), "--set", c.setting, "--verbose"});
    EXPECT_EQ(run.status, *c.said ? 0 : 2) << c.setting << ": " << run.err;
    if (*c.said)
    {
      EXPECT_TRUE(Contains(run.err, c.said)) << c.setting << ": " << run.err;
    }
  }
  ProgramRun info = OrvelHost({"info", ORVEL_EQ_MODULE});
  for (const char* alias : {"\"High Pass\"", "\"Mid 1 Level\"", "\"Output\"", "also named"})
    EXPECT_TRUE(Contains(info.out, alias)) << alias << "\n" << info.out;
}

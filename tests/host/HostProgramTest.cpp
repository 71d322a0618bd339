// orvel-host run as a user runs it: on the tests' own effect module, whose
// behaviour is known exactly, and on a plug-in we did not write.
#include "host/BlockRenderer.h"
#include "host/ParameterSearch.h"
#include "host/VstPlugin.h"
#include "lv2/Lv2Ports.h"
#include "plug/EqParameterTable.h"
#include "tests/host/HostProgramRun.h"
#include "tests/host/PeerPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace
{

constexpr double kPi = 3.14159265358979323846;

double Rms(const std::vector<double>& samples, std::size_t from)
{
  double sum = 0;
  for (std::size_t i = from; i < samples.size(); ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / double(samples.size() - from));
}

// The row of the parameter listing that starts with the parameter's index.
std::string ParameterRow(const std::string& listing, int index)
{
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line) && line.rfind("parameters (", 0) != 0)
  {
  }
  while (std::getline(lines, line) && !line.empty())
  {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == std::to_string(index)) return line;
  }
  return "";
}

// The rows of a CSV file written by the response command, as numbers.
std::vector<std::vector<double>> CsvRows(const std::string& path)
{
  std::istringstream lines(Contents(path));
  std::string line;
  std::getline(lines, line); // the column names
  std::vector<std::vector<double>> rows;
  while (std::getline(lines, line))
  {
    std::vector<double> row;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) row.push_back(std::strtod(field.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

// The row whose frequency lies nearest to the one wanted.
const std::vector<double>& RowNear(const std::vector<std::vector<double>>& rows, double frequency)
{
  const std::vector<double>* best = &rows.front();
  for (const auto& row : rows)
  {
    if (std::fabs(std::log(row[0] / frequency)) < std::fabs(std::log((*best)[0] / frequency)))
      best = &row;
  }
  return *best;
}

// The gain in dB of a sine through the plug-in at the settings, measured
// here apart from orvel-host: the RMS of the first output over the input's,
// over many whole cycles after half a second to settle.
double SineGainDb(const char* module, const std::vector<std::pair<std::string, std::string>>& set,
                  double frequency, double amplitude)
{
  constexpr int kRate = 44100;
  std::string error;
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Load(module, error);
  EXPECT_TRUE(plugin) << error;
  if (!plugin) return 0;
  plugin->Prepare(kRate, 512);
  ParameterSearch search(*plugin);
  for (const auto& [name, value] : set)
  {
    int index = search.FindParameter(name);
    std::optional<float> normalised = search.FindValue(index, value);
    EXPECT_TRUE(normalised) << name << "=" << value;
    plugin->SetParameter(index, normalised.value_or(0));
  }
  std::size_t settle = kRate / 2;
  std::size_t cycles = std::size_t(std::max(100.0, frequency / 10));
  std::size_t measured = std::size_t(std::lround(double(cycles) * kRate / frequency));
  Audio in = MonoSine(frequency, amplitude, kRate, settle + measured);
  BlockRenderer renderer(*plugin, 512, Precision::Single);
  std::size_t outputs = std::size_t(renderer.OutputChannels());
  std::vector<double> out(in.samples.size() * outputs), first, input;
  plugin->SetMainsOn(true);
  renderer.Render(in.samples.data(), 1, out.data(), in.Frames());
  plugin->SetMainsOn(false);
  for (std::size_t i = settle; i < in.Frames(); ++i)
  {
    first.push_back(out[i * outputs]);
    input.push_back(in.samples[i]);
  }
  return 20 * std::log10(Rms(first, 0) / Rms(input, 0));
}

// The numbers of a row of a printed table whose first column is key.
std::vector<double> TableRow(const std::string& listing, const std::string& key)
{
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line))
  {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first != key) continue;
    std::vector<double> numbers;
    double number;
    while (fields >> number) numbers.push_back(number);
    return numbers;
  }
  return {};
}

} // namespace

TEST(HostProgram, AUsageErrorIsOneLineThatSaysWhereTheUsageIs)
{
  const std::vector<std::vector<std::string>> misuses = {
      {},
      {"bogus", "module"},
      {"info"},
      {"info", "a", "b"},
      {"render", "module", "in.wav"},
      {"info", "module", "--block", "64"},
      {"load-state", "module", "state", "--set", "Gain=1"},
      {"render", "module", "in.wav", "out.wav", "--block", "0"},
      {"render", "module", "in.wav", "out.wav", "--block"},
      {"render", "module", "in.wav", "out.wav", "--rate", "fast"},
      {"render", "module", "in.wav", "out.wav", "--set", "Gain"},
      {"render", "module", "in.wav", "out.wav", "--bogus"},
      {"response", "module"},
      {"response", "module", "out.png", "--double"},
      {"response", "module", "out.png", "--level", "3"},
      {"response", "module", "out.png", "--curve"},
      {"distortion", "module", "--phase"},
      {"distortion", "module", "--freq", "-5"},
  };
  for (const auto& arguments : misuses)
  {
    ProgramRun run = OrvelHost(arguments);
    std::string shown = arguments.empty() ? "(nothing)" : arguments[0] + " ...";
    EXPECT_EQ(run.status, 2) << shown;
    // The hint names the command when there is one.
    std::string hint = arguments.empty() || arguments[0] == "bogus"
                           ? "(see orvel-host help)\n"
                           : "(see orvel-host help " + arguments[0] + ")\n";
    EXPECT_EQ(run.err.rfind("orvel-host: ", 0), 0u) << shown << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, hint)) << shown << ": " << run.err;
    EXPECT_EQ(run.out, "") << shown;
  }
  ProgramRun help = OrvelHost({"help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Contains(help.out, "usage: orvel-host"));
  // Every command and option the tool takes is described.
  for (const char* word : {"  info ", "  render ", "  save-state ", "  load-state ", "  response ",
                           "  distortion ", "  --set ", "  --curve ", "  --phase ", "  --sweep ",
                           "  --level ", "  --freq ", "  --block ", "  --rate ", "  --double "})
    EXPECT_TRUE(Contains(help.out, word)) << word;
}

TEST(HostProgram, NumbersOutsideTheirOptionsRangesAreRefusedBeforeAnyWork)
{
  // The ranges the usage states; nothing is loaded (a setting would be
  // reported) or written for a number outside them, and the message names
  // the option.
  struct Case
  {
    std::vector<std::string> arguments;
    const char* said;
  };
  std::string csv = Scratch("refused.csv");
  const Case cases[] = {
      {{"response", ORVEL_EQ_MODULE, csv, "--rate", "0.5"},
       "--rate takes a number from 1000 to 768000 Hz"},
      {{"response", ORVEL_EQ_MODULE, csv, "--rate", "1"}, "--rate takes"},
      {{"response", ORVEL_EQ_MODULE, csv, "--rate", "1e8"}, "--rate takes"},
      {{"distortion", ORVEL_EQ_MODULE, "--rate", "1e300"}, "--rate takes"},
      {{"distortion", ORVEL_EQ_MODULE, "--rate", "1e9"}, "--rate takes"},
      {{"distortion", ORVEL_EQ_MODULE, "--rate", "999.9"}, "--rate takes"},
      {{"render", ORVEL_EQ_MODULE, "in.wav", csv, "--rate", "768001"}, "--rate takes"},
      {{"response", ORVEL_EQ_MODULE, csv, "--block", "0"},
       "--block takes a whole number from 1 to 65536"},
      {{"render", ORVEL_EQ_MODULE, "in.wav", csv, "--block", "65537"}, "--block takes"},
      {{"distortion", ORVEL_EQ_MODULE, "--block", "64.5"}, "--block takes"},
      {{"response", ORVEL_EQ_MODULE, csv, "--level", "-120.5"},
       "--level takes a number from -120 to 0 dBFS"},
      {{"distortion", ORVEL_EQ_MODULE, "--level", "0.1"}, "--level takes"},
      {{"distortion", ORVEL_EQ_MODULE, "--freq", "9.9"},
       "--freq takes a number from 10 to 20000 Hz"},
      {{"distortion", ORVEL_EQ_MODULE, "--freq", "20001", "--rate", "96000"}, "--freq takes"},
      {{"distortion", ORVEL_EQ_MODULE, "--freq", "nan"}, "--freq takes"},
      {{"distortion", ORVEL_EQ_MODULE, "--freq", "600", "--rate", "1000"},
       "--freq must lie below half the sample rate"},
  };
  for (const Case& c : cases)
  {
    std::filesystem::remove(csv);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin() + 2, {"--set", "Gain=-1", "--verbose"});
    ProgramRun run = OrvelHost(arguments);
    std::string shown =
        c.arguments[0] + " " + c.arguments[c.arguments.size() - 2] + " " + c.arguments.back();
    EXPECT_EQ(run.status, 2) << shown << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, c.said)) << shown << ": " << run.err;
    EXPECT_FALSE(Contains(run.err, "(normalised ")) << "the plug-in was loaded: " << run.err;
    EXPECT_FALSE(std::filesystem::exists(csv)) << shown;
  }
  // The ends of each range are taken.
  const std::vector<std::vector<std::string>> taken = {
      {"distortion", ORVEL_EQ_MODULE, "--rate", "1000", "--freq", "10", "--block", "1"},
      {"distortion", ORVEL_EQ_MODULE, "--rate", "768000", "--freq", "20000", "--level", "-120"},
      {"distortion", ORVEL_EQ_MODULE, "--block", "65536", "--level", "0"},
  };
  for (const auto& arguments : taken)
  {
    ProgramRun run = OrvelHost(arguments);
    EXPECT_EQ(run.status, 0) << arguments[2] << " " << arguments[3] << ": " << run.err;
  }
}

TEST(HostProgram, ResponseAtALowRateEndsBelowHalfTheRateAndSaysWhere)
{
  std::string full = Scratch("full.csv"), low = Scratch("low.csv");
  ASSERT_EQ(OrvelHost({"response", ORVEL_FAKE_EFFECT, full}).status, 0);
  ProgramRun run = OrvelHost({"response", ORVEL_FAKE_EFFECT, low, "--rate", "1000"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The points of the full table below 500 Hz, no more.
  std::vector<std::vector<double>> rows = CsvRows(low);
  std::vector<double> expected;
  for (const auto& row : CsvRows(full))
  {
    if (row[0] < 500) expected.push_back(row[0]);
  }
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], expected[i]);
  EXPECT_TRUE(Contains(run.out, std::to_string(rows.size()) + " frequencies from 20 Hz to " +
                                    std::to_string(std::lround(rows.back()[0])) + " Hz"))
      << run.out;
}

TEST(HostProgram, HelpAfterACommandPrintsItsUsageWithTheRangesOfItsOptions)
{
  struct Case
  {
    std::vector<std::string> arguments;
    std::vector<const char*> shown;
    std::vector<const char*> notShown; // options of other commands
  };
  const Case cases[] = {
      {{"info", "--help"}, {"usage: orvel-host info MODULE"}, {"  --set ", "  --block "}},
      {{"render", "--help"},
       {"usage: orvel-host render MODULE IN OUT", "  --set ", "  --double ",
        "block size in frames, from 1 to 65536", "from 1000 to 768000 Hz"},
       {"  --sweep ", "  --freq "}},
      {{"render", "mix.wav", "--block", "0", "-h"}, {"usage: orvel-host render"}, {}},
      {{"save-state", "--help"}, {"usage: orvel-host save-state", "  --set "}, {"  --rate "}},
      {{"load-state", "m", "f", "--help"}, {"usage: orvel-host load-state"}, {"  --set "}},
      {{"response", "--help"},
       {"usage: orvel-host response", "  --curve ", "  --sweep ", "from -120 to 0",
        "the last point below half the rate"},
       {"  --double ", "  --freq "}},
      {{"distortion", "--help"},
       {"usage: orvel-host distortion", "from 10 to 20000 Hz", "from -120 to 0",
        "from 1000 to 768000 Hz"},
       {"  --curve "}},
  };
  for (const Case& c : cases)
  {
    ProgramRun run = OrvelHost(c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments[0] << ": " << run.err;
    EXPECT_EQ(run.out.rfind("usage: orvel-host " + c.arguments[0], 0), 0u) << run.out;
    for (const char* text : c.shown)
      EXPECT_TRUE(Contains(run.out, text)) << text << "\n" << run.out;
    for (const char* text : c.notShown) EXPECT_FALSE(Contains(run.out, text)) << text;
  }
  // --help as the value of an option is that value.
  ProgramRun curve =
      OrvelHost({"response", ORVEL_FAKE_EFFECT, Scratch("help.csv"), "--curve", "--help"});
  EXPECT_EQ(curve.status, 0) << curve.err;
  EXPECT_TRUE(Contains(Contents(Scratch("help.csv")), "\"--help dB\"")) << curve.out;
}

TEST(HostProgram, AContinuousSettingSendsTheFloatOfItsNumberOnTheParametersOwnScale)
{
  // Our plug-in maps a level of min to max dB linearly onto 0 to 1; the host
  // sends the float nearest (dB - min) / (max - min), and says it in full.
  struct Case
  {
    const char* setting;
    double dB, min, max;
  };
  const Case cases[] = {
      {"Gain=0", 0, -20, 10},
      {"Gain=-3.5", -3.5, -20, 10},
      {"Gain=7.3", 7.3, -20, 10},
      {"Gain=-19.9", -19.9, -20, 10},
      {"Gain=-20", -20, -20, 10},
      {"Gain=0.04", 0.04, -20, 10},
      {"LoShelf Level=1.7", 1.7, -20, 20},
      {"MF Level 1=-12.3 dB", -12.3, -20, 20},
      {"MF Level 2=20", 20, -20, 20},
      {"HiShelf Level=-0.1", -0.1, -20, 20},
  };
  for (const Case& c : cases)
  {
    ProgramRun run = OrvelHost(
        {"save-state", ORVEL_EQ_MODULE, Scratch("exact.state"), "--set", c.setting, "--verbose"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t at = run.err.find("(normalised ");
    ASSERT_NE(at, std::string::npos) << run.err;
    std::string said = run.err.substr(at + 12, run.err.find(')', at) - at - 12);
    float expected = float((c.dB - c.min) / (c.max - c.min));
    EXPECT_EQ(std::strtof(said.c_str(), nullptr), expected) << c.setting << ": " << run.err;
  }
}

TEST(HostProgram, FailuresExitWithOneAndSayWhy)
{
  std::string wav = Scratch("failures.wav");
  WriteFloatWav(wav, MonoSine(1000, 0.5, 44100, 100));
  struct Case
  {
    std::vector<std::string> arguments;
    const char* reason;
  };
  std::string folder = Scratch("a-folder.csv"), wavFolder = Scratch("a-folder.wav");
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(wavFolder);
  const Case cases[] = {
      {{"info", Scratch("missing.so")}, "missing.so"},
      {{"render", ORVEL_FAKE_EFFECT, Scratch("missing.wav"), Scratch("out.wav")},
       "missing.wav: System error : No such file or directory"},
      {{"load-state", ORVEL_FAKE_EFFECT, Scratch("missing.state")},
       "missing.state: No such file or directory"},
      // A folder where a file belongs is named, whichever way it goes.
      {{"load-state", ORVEL_FAKE_EFFECT, folder}, "a-folder.csv: Is a directory"},
      {{"save-state", ORVEL_FAKE_EFFECT, folder}, "a-folder.csv: Is a directory"},
      {{"render", ORVEL_FAKE_EFFECT, folder, Scratch("out.wav")}, "a-folder.csv: Is a directory"},
      {{"render", ORVEL_FAKE_EFFECT, wav, wavFolder}, "a-folder.wav: Is a directory"},
      {{"response", ORVEL_FAKE_EFFECT, folder}, "a-folder.csv: Is a directory"},
  };
  for (const Case& c : cases)
  {
    ProgramRun run = OrvelHost(c.arguments);
    EXPECT_EQ(run.status, 1) << c.reason;
    EXPECT_TRUE(Contains(run.err, c.reason)) << c.reason << " not in: " << run.err;
  }
}

TEST(HostProgram, SettingsNameAStepOrAValueInItsUnitAndAnythingElseIsAUsageError)
{
  // Our plug-in's stepped parameters send k / (steps - 1) for their k-th
  // text; Gain spans -20 to 10 dB over 0 to 1.
  struct Case
  {
    const char* setting;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"HPF=80 Hz", 0, "HPF = 80 Hz (normalised 0.6)"},
      {"HPF=80", 0, "HPF = 80 Hz (normalised 0.6)"},
      {"HPF=#4", 0, "HPF = 80 Hz (normalised 0.6)"},
      {"hpf=OFF", 0, "HPF = Off (normalised 0)"},
      {"MF 1 Freq=#2", 0, "MF 1 Freq = 180 Hz (normalised 0.2)"},
      {"Oversample=On", 0, "Oversample = On (normalised 1)"},
      {"Gain=-5", 0, "(normalised 0.5)"},
      {"Gain=-3.5 dB", 0, "Gain = -3.5 dB (normalised 0.55)"},
      {"Gain=10", 0, "(normalised 1)"},
      {"HPF=4", 2,
       "parameter 'HPF' takes one of Off, 30 Hz, 50 Hz, 80 Hz, 160 Hz, 300 Hz, or #1 to #6, "
       "not '4'"},
      {"HPF=#7", 2, "parameter 'HPF' takes one of"},
      {"Oversample=yes", 2, "parameter 'Oversample' takes one of Off, On, or #1 to #2"},
      {"Gain=30", 2, "parameter 'Gain' takes a number from -20 to 10 dB, not '30'"},
      {"Gain=-20.5", 2, "parameter 'Gain' takes a number from -20 to 10 dB"},
      {"Gain=-3 Hz", 2, "parameter 'Gain' takes a number from -20 to 10 dB"},
      {"Gain=loud", 2, "parameter 'Gain' takes a number"},
      {"Level=3", 2, "no parameter is named 'Level'; the parameters are 'HPF', 'LoShelf Freq'"},
  };
  for (const Case& c : cases)
  {
    std::string state = Scratch("setting.state");
    std::filesystem::remove(state);
    ProgramRun run =
        OrvelHost({"save-state", ORVEL_EQ_MODULE, state, "--set", c.setting, "--verbose"});
    EXPECT_EQ(run.status, c.status) << c.setting << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, c.said)) << c.setting << ": " << run.err;
    EXPECT_EQ(std::filesystem::exists(state), c.status == 0) << c.setting;
  }
  // info lists what each setting takes, in the same words.
  ProgramRun info = OrvelHost({"info", ORVEL_EQ_MODULE});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_TRUE(Contains(ParameterRow(info.out, 0),
                       "one of Off, 30 Hz, 50 Hz, 80 Hz, 160 Hz, 300 Hz, or #1 to #6"))
      << info.out;
  EXPECT_TRUE(Contains(ParameterRow(info.out, 8), "a number from -20 to 10 dB")) << info.out;
  EXPECT_TRUE(Contains(ParameterRow(info.out, 9), "one of Off, On, or #1 to #2")) << info.out;
}

TEST(HostProgram, RendersAMonoFileThroughBothPathsIntoOneChannelPerOutput)
{
  // The test effect doubles its inputs, so every output sample is known.
  Audio in = MonoSine(440, 0.25, 22050, 3000);
  std::string inPath = Scratch("mono.wav");
  WriteFloatWav(inPath, in);
  for (const char* precision : {"", "--double"})
  {
    std::string outPath = Scratch("doubled.wav");
    std::vector<std::string> arguments = {"render", ORVEL_FAKE_EFFECT, inPath,
                                          outPath,  "--block",         "100"};
    if (*precision) arguments.push_back(precision);
    ProgramRun run = OrvelHost(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    Audio out = ReadAudio(outPath);
    ASSERT_EQ(out.channels, 2) << precision;
    EXPECT_EQ(out.rate, 22050);
    ASSERT_EQ(out.Frames(), in.Frames());
    for (std::size_t i = 0; i < in.Frames(); ++i)
    {
      ASSERT_EQ(out.samples[2 * i], 2 * in.samples[i]) << precision << " frame " << i;
      ASSERT_EQ(out.samples[2 * i + 1], 2 * in.samples[i]) << precision << " frame " << i;
    }
  }
}

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size)
{
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | std::uint8_t(bytes.at(at + i));
  return value;
}

TEST(HostProgram, WritesFloatWavsWithTheHeaderOtherToolsReadWithoutWarning)
{
  // A float WAV is not PCM: its fmt chunk carries the size of its extension
  // (18 bytes in all) and a fact chunk gives the frame count.
  struct Case
  {
    int format;
    std::uint32_t bytesPerSample;
  };
  const Case cases[] = {{SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4},
                        {SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 8},
                        {SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 4}};
  const std::uint32_t frames = 1000;
  Audio in = MonoSine(440, 0.25, 48000, frames);
  for (const Case& c : cases)
  {
    std::string inPath = Scratch("float-in.wav"), outPath = Scratch("float-out.wav");
    WriteFloatWav(inPath, in, c.format);
    ProgramRun run = OrvelHost({"render", ORVEL_FAKE_EFFECT, inPath, outPath});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string bytes = Contents(outPath);
    std::uint32_t blockAlign = 2 * c.bytesPerSample;
    ASSERT_EQ(bytes.size(), 58 + frames * blockAlign) << c.bytesPerSample;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(LittleEndian(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(bytes, 16, 4), 18u);
    EXPECT_EQ(LittleEndian(bytes, 20, 2), 3u); // IEEE float
    EXPECT_EQ(LittleEndian(bytes, 22, 2), 2u);
    EXPECT_EQ(LittleEndian(bytes, 24, 4), 48000u);
    EXPECT_EQ(LittleEndian(bytes, 28, 4), 48000u * blockAlign);
    EXPECT_EQ(LittleEndian(bytes, 32, 2), blockAlign);
    EXPECT_EQ(LittleEndian(bytes, 34, 2), 8 * c.bytesPerSample);
    EXPECT_EQ(LittleEndian(bytes, 36, 2), 0u);
    EXPECT_EQ(bytes.substr(38, 4), "fact");
    EXPECT_EQ(LittleEndian(bytes, 42, 4), 4u);
    EXPECT_EQ(LittleEndian(bytes, 46, 4), frames);
    EXPECT_EQ(bytes.substr(50, 4), "data");
    EXPECT_EQ(LittleEndian(bytes, 54, 4), frames * blockAlign);

    Audio out = ReadAudio(outPath);
    ASSERT_EQ(out.Frames(), frames);
    for (std::size_t i = 0; i < frames; ++i) ASSERT_EQ(out.samples[2 * i + 1], 2 * in.samples[i]);

    std::string soxErr = Scratch("sox.err");
    int sox = std::system(("sox " + outPath + " -n stat 2>" + soxErr).c_str());
    ASSERT_EQ(sox, 0) << "sox (installed by scripts/setup) could not read " << outPath;
    EXPECT_EQ(Contents(soxErr).find("WARN"), std::string::npos) << Contents(soxErr);
  }
}

TEST(HostProgram, SavesThePlugInsOwnChunkAndLoadsItBack)
{
  std::string state = Scratch("fake.state");
  ProgramRun save = OrvelHost(
      {"save-state", ORVEL_FAKE_EFFECT, state, "--set", "Gain=-3.5", "--set", "Mode=80 Hz"});
  ASSERT_EQ(save.status, 0) << save.err;
  // The test effect's chunk is its two normalised values as floats.
  std::string bytes = Contents(state);
  ASSERT_EQ(bytes.size(), 8u);
  float values[2];
  std::memcpy(values, bytes.data(), sizeof(values));
  EXPECT_NEAR(values[0], 0.4125f, 0.00125f); // any value that shows -3.5
  EXPECT_EQ(values[1], 1.0f);

  ProgramRun load = OrvelHost({"load-state", ORVEL_FAKE_EFFECT, state});
  ASSERT_EQ(load.status, 0) << load.err;
  EXPECT_TRUE(Contains(ParameterRow(load.out, 0), "Gain")) << load.out;
  EXPECT_TRUE(Contains(ParameterRow(load.out, 0), "-3.5")) << load.out;

  std::ofstream(state, std::ios::binary) << "abc";
  ProgramRun refused = OrvelHost({"load-state", ORVEL_FAKE_EFFECT, state});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Contains(refused.err, "did not accept")) << refused.err;
}

TEST(HostProgramOnPeer, InfoListsTheRecordNamesParametersAndPresets)
{
  if (!PeerPluginInstalled()) GTEST_SKIP() << PeerPluginMissing();
  ProgramRun run = OrvelHost({"info", kPeerPlugin});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string error;
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Load(kPeerPlugin, error);
  ASSERT_TRUE(plugin) << error;
  plugin->Prepare(44100, 512);
  EXPECT_TRUE(Contains(run.out, "'VstP' 0x56737450"));
  EXPECT_TRUE(Contains(run.out, plugin->EffectName()));
  EXPECT_TRUE(Contains(run.out, "parameters (" + std::to_string(plugin->NumParams()) + ")"));
  for (int i = 0; i < plugin->NumParams(); ++i)
  {
    std::string row = ParameterRow(run.out, i);
    EXPECT_TRUE(Contains(row, plugin->ParameterName(i))) << row;
    EXPECT_TRUE(Contains(row, plugin->ParameterDisplay(i))) << row;
    EXPECT_TRUE(Contains(row, plugin->ParameterLabel(i))) << row;
  }
  EXPECT_TRUE(Contains(run.out, "presets (" + std::to_string(plugin->NumPrograms())));
}

TEST(HostProgramOnPeer, RendersAFileWithAParameterSetInItsUnits)
{
  if (!PeerPluginInstalled()) GTEST_SKIP() << PeerPluginMissing();
  Audio in = MonoSine(1000, 0.5, 48000, 24000);
  std::string inPath = Scratch("peer.wav");
  std::string outPath = Scratch("peer-out.wav");
  WriteFloatWav(inPath, in);
  ProgramRun run =
      OrvelHost({"render", kPeerPlugin, inPath, outPath, "--set", "Master=-6", "--block", "100"});
  ASSERT_EQ(run.status, 0) << run.err;
  Audio out = ReadAudio(outPath);
  ASSERT_EQ(out.channels, 2);
  ASSERT_EQ(out.Frames(), in.Frames());
  for (double sample : out.samples) ASSERT_TRUE(std::isfinite(sample));
  double gainDb = 20 * std::log10(Rms(out.samples, out.samples.size() / 2) /
                                  Rms(in.samples, in.samples.size() / 2));
  EXPECT_NEAR(gainDb, -6.0, 0.5);

  ProgramRun noDouble = OrvelHost({"render", kPeerPlugin, inPath, outPath, "--double"});
  EXPECT_EQ(noDouble.status, 1);
  EXPECT_TRUE(Contains(noDouble.err, "no 64-bit processing")) << noDouble.err;
}

TEST(HostProgramOnPeer, SavesAndLoadsTheStateOfAPlugInWithoutChunks)
{
  if (!PeerPluginInstalled()) GTEST_SKIP() << PeerPluginMissing();
  std::string state = Scratch("peer.state");
  ProgramRun save =
      OrvelHost({"save-state", kPeerPlugin, state, "--set", "Low=3", "--set", "Mid=-12"});
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_TRUE(Contains(save.out, "no state chunk")) << save.out;

  // What the plug-in itself shows for those two settings.
  std::string error;
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Load(kPeerPlugin, error);
  ASSERT_TRUE(plugin) << error;
  plugin->Prepare(44100, 512);
  ParameterSearch search(*plugin);
  int low = search.FindParameter("Low"), mid = search.FindParameter("Mid");
  plugin->SetParameter(low, search.FindValue(low, "3").value_or(-1));
  plugin->SetParameter(mid, search.FindValue(mid, "-12").value_or(-1));

  ProgramRun load = OrvelHost({"load-state", kPeerPlugin, state});
  ASSERT_EQ(load.status, 0) << load.err;
  EXPECT_TRUE(Contains(ParameterRow(load.out, low), plugin->ParameterDisplay(low))) << load.out;
  EXPECT_TRUE(Contains(ParameterRow(load.out, mid), plugin->ParameterDisplay(mid))) << load.out;
  EXPECT_NE(plugin->ParameterDisplay(low), plugin->ParameterDisplay(mid));
}

TEST(HostProgramOnPeer, MovesPresetsThroughFxpAndFxbAndRefusesAnotherPlugInsWithTwo)
{
  if (!PeerPluginInstalled()) GTEST_SKIP() << PeerPluginMissing();
  for (const char* name : {"orvel.fxp", "orvel.FXB"})
  {
    std::string file = Scratch(name);
    ProgramRun save = OrvelHost(
        {"save-state", ORVEL_EQ_MODULE, file, "--set", "Gain=-3.5", "--set", "MF 2 Freq=640 Hz"});
    ASSERT_EQ(save.status, 0) << save.err;
    EXPECT_TRUE(Contains(save.out, "FxCk") || Contains(save.out, "FxBk")) << save.out;
    ProgramRun load = OrvelHost({"load-state", ORVEL_EQ_MODULE, file});
    ASSERT_EQ(load.status, 0) << load.err;
    EXPECT_TRUE(Contains(ParameterRow(load.out, 8), "-3.5")) << load.out;
    EXPECT_TRUE(Contains(ParameterRow(load.out, 5), "640 Hz")) << load.out;

    ProgramRun refused = OrvelHost({"load-state", kPeerPlugin, file});
    EXPECT_EQ(refused.status, 2) << name;
    EXPECT_TRUE(Contains(refused.err, "is for the plug-in with the unique ID '7kq3', not 'D3EQ'"))
        << refused.err;
    EXPECT_FALSE(Contains(refused.out, "parameters")) << refused.out;
  }
  // The raw state of the peer names its own parameters, which ours lacks.
  std::string raw = Scratch("peer-values.state");
  ASSERT_EQ(OrvelHost({"save-state", kPeerPlugin, raw}).status, 0);
  ProgramRun refused = OrvelHost({"load-state", ORVEL_EQ_MODULE, raw});
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(Contains(refused.err, "sets no parameter of this plug-in")) << refused.err;
}

TEST(HostProgram, ResponseOfTheTestEffectIsItsGainInEveryForm)
{
  // The test effect doubles its input: +6.02 dB and no phase shift anywhere.
  std::string csv = Scratch("fake-response.csv");
  for (const char* method : {"", "--sweep"})
  {
    std::vector<std::string> arguments = {"response", ORVEL_FAKE_EFFECT, csv, "--phase"};
    if (*method) arguments.push_back(method);
    ProgramRun run = OrvelHost(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::vector<double>> rows = CsvRows(csv);
    ASSERT_GT(rows.size(), 200u) << method;
    EXPECT_NEAR(rows.front()[0], 20.0, 1e-3);
    EXPECT_NEAR(rows.back()[0], 20000.0, 1e-3);
    for (const auto& row : rows)
    {
      ASSERT_EQ(row.size(), 3u);
      EXPECT_NEAR(row[1], 20 * std::log10(2.0), 1e-3) << method << " at " << row[0];
      EXPECT_NEAR(row[2], 0.0, 1e-2) << method << " at " << row[0];
    }
  }
  // The pictures: a PNG of the size drawn, taller with the phase; an SVG.
  struct Picture
  {
    const char* name;
    bool phase;
    std::uint32_t height;
  };
  for (const Picture& p : {Picture{"fake.png", false, 540}, Picture{"fake-phase.png", true, 790}})
  {
    std::vector<std::string> arguments = {"response", ORVEL_FAKE_EFFECT, Scratch(p.name)};
    if (p.phase) arguments.push_back("--phase");
    ASSERT_EQ(OrvelHost(arguments).status, 0);
    std::string png = Contents(Scratch(p.name));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    auto bigEndian = [&](std::size_t at)
    {
      return std::uint32_t(std::uint8_t(png[at])) << 24 |
             std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
             std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint8_t(png[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 960u);
    EXPECT_EQ(bigEndian(20), p.height);
  }
  ASSERT_EQ(OrvelHost({"response", ORVEL_FAKE_EFFECT, Scratch("fake.svg")}).status, 0);
  EXPECT_TRUE(Contains(Contents(Scratch("fake.svg")), "<svg"));

  ProgramRun wrongForm = OrvelHost({"response", ORVEL_FAKE_EFFECT, Scratch("fake.jpg")});
  EXPECT_EQ(wrongForm.status, 2);
  EXPECT_TRUE(Contains(wrongForm.err, ".png, .svg or .csv")) << wrongForm.err;
}

TEST(HostProgram, ResponseOfOurPlugInAgreesWithSinesMeasuredApart)
{
  // Each curve's settings; the CSV's columns follow the curves' order.
  const std::vector<std::vector<std::pair<std::string, std::string>>> curves = {
      {},
      {{"LoShelf Level", "12"}},
      {{"HPF", "80 Hz"}, {"MF Level 2", "-9"}},
      {{"HiShelf Level", "6"}, {"Oversample", "On"}},
  };
  std::vector<std::string> arguments = {"response", ORVEL_EQ_MODULE, ""};
  for (std::size_t c = 0; c < curves.size(); ++c)
  {
    arguments.insert(arguments.end(), {"--curve", "curve " + std::to_string(c)});
    for (const auto& [name, value] : curves[c])
      arguments.insert(arguments.end(), {"--set", name + "=" + value});
  }
  const double kLevel = 0.1; // -20 dBFS, the response command's default
  std::map<std::pair<std::size_t, double>, double> expected; // by curve and frequency
  for (const char* method : {"", "--sweep"})
  {
    std::string csv = Scratch("orvel-response.csv");
    arguments[2] = csv;
    std::vector<std::string> run = arguments;
    if (*method) run.push_back(method);
    ProgramRun response = OrvelHost(run);
    ASSERT_EQ(response.status, 0) << response.err;
    std::vector<std::vector<double>> rows = CsvRows(csv);
    ASSERT_FALSE(rows.empty());
    for (double frequency : {40.0, 150.0, 1000.0, 3000.0, 15000.0})
    {
      const std::vector<double>& row = RowNear(rows, frequency);
      ASSERT_EQ(row.size(), curves.size() + 1);
      for (std::size_t c = 0; c < curves.size(); ++c)
      {
        auto key = std::make_pair(c, row[0]);
        if (!expected.count(key))
          expected[key] = SineGainDb(ORVEL_EQ_MODULE, curves[c], row[0], kLevel);
        EXPECT_NEAR(row[c + 1], expected[key], 0.1)
            << "curve " << c << " at " << row[0] << " Hz " << method;
      }
    }
  }
}

TEST(HostProgram, DistortionOfOurPlugInIsItsSineTermAtDefaultSettings)
{
  // At default settings the output is x + sin(x) / 100. For x = a sin(wt),
  // sin(a sin(wt)) = 2 (J1(a) sin(wt) + J3(a) sin(3wt) + J5(a) sin(5wt) ...),
  // so the fundamental is a + J1(a) / 50 and harmonic k is J_k(a) / 50. At
  // 9 kHz the third and fifth fold to 17.1 kHz and 900 Hz, at their level.
  struct Case
  {
    double frequency, dbfs;
  };
  const double kRate = 44100;
  for (const Case c : {Case{1000, -6}, Case{1000, -1}, Case{9000, -1}})
  {
    double a = std::pow(10.0, c.dbfs / 20);
    ProgramRun run = OrvelHost({"distortion", ORVEL_EQ_MODULE, "--freq",
                                std::to_string(c.frequency), "--level", std::to_string(c.dbfs)});
    ASSERT_EQ(run.status, 0) << run.err;
    double fundamental = a + std::cyl_bessel_j(1.0, a) / 50;
    std::vector<double> shown = TableRow(run.out, "fundamental");
    ASSERT_FALSE(shown.empty()) << run.out;
    EXPECT_NEAR(shown[0], 20 * std::log10(fundamental), 0.1) << run.out;
    double sum = 0;
    for (int k : {3, 5})
    {
      double harmonic = std::cyl_bessel_j(double(k), a) / 50;
      if (k * c.frequency < kRate / 2) sum += harmonic * harmonic;
      std::vector<double> row = TableRow(run.out, std::to_string(k));
      ASSERT_GE(row.size(), 3u) << run.out;
      EXPECT_EQ(row[0], c.frequency * k);
      EXPECT_NEAR(row[1], 20 * std::log10(harmonic), 0.1) << k << "\n" << run.out;
    }
    for (int k : {2, 4})
      EXPECT_LT(TableRow(run.out, std::to_string(k)).at(1), -150) << k << "\n" << run.out;
    std::vector<double> thd = TableRow(run.out, "THD");
    ASSERT_FALSE(thd.empty()) << run.out;
    EXPECT_NEAR(thd[0], 100 * std::sqrt(sum) / fundamental, 0.0005) << run.out;
    // What folds back is aliasing, summed apart: at 9 kHz the third lands on
    // 17.1 kHz about 70 dB down.
    double folded = 0;
    for (int k : {3, 5})
    {
      if (k * c.frequency >= kRate / 2) folded += std::pow(std::cyl_bessel_j(double(k), a) / 50, 2);
    }
    if (folded == 0)
    {
      EXPECT_TRUE(Contains(run.out, "aliasing        none")) << run.out;
      continue;
    }
    std::vector<double> aliasing = TableRow(run.out, "aliasing");
    ASSERT_FALSE(aliasing.empty()) << run.out;
    EXPECT_NEAR(aliasing[0], 100 * std::sqrt(folded) / fundamental, 0.0005) << run.out;
    EXPECT_GT(aliasing[0], 0.01) << run.out;
    EXPECT_TRUE(Contains(run.out, "aliasing   17100.0 Hz")) << run.out;
  }
  ProgramRun tooHigh =
      OrvelHost({"distortion", ORVEL_EQ_MODULE, "--freq", "15000", "--rate", "22050"});
  EXPECT_EQ(tooHigh.status, 2);
  EXPECT_TRUE(Contains(tooHigh.err, "below half the sample rate")) << tooHigh.err;
}

TEST(HostProgramOnPeer, ResponseOfThePeerAgreesWithSinesMeasuredApart)
{
  if (!PeerPluginInstalled()) GTEST_SKIP() << PeerPluginMissing();
  const std::vector<std::vector<std::pair<std::string, std::string>>> curves = {
      {{"Low", "12"}},
      {{"Mid", "-9"}, {"Master", "-6"}},
  };
  std::string csv = Scratch("peer-response.csv");
  ProgramRun run = OrvelHost({"response", kPeerPlugin, csv, "--curve", "low", "--set", "Low=12",
                              "--curve", "mid", "--set", "Mid=-9", "--set", "Master=-6"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::vector<double>> rows = CsvRows(csv);
  ASSERT_FALSE(rows.empty());
  for (double frequency : {40.0, 400.0, 1000.0, 8000.0})
  {
    const std::vector<double>& row = RowNear(rows, frequency);
    ASSERT_EQ(row.size(), curves.size() + 1);
    for (std::size_t c = 0; c < curves.size(); ++c)
      EXPECT_NEAR(row[c + 1], SineGainDb(kPeerPlugin, curves[c], row[0], 0.1), 0.1)
          << "curve " << c << " at " << row[0] << " Hz";
  }
}

// Every other format's build through orvel-host, against the VST 2.4 module:
// the same parameters with the same texts, the same rendered bits, the same
// measurements, states that move between the formats that keep the same
// chunk, and VST 2.4's preset files kept to VST 2.4.
struct OtherFormat
{
  const char* format;
  const char* path;
  const char* version; // as the format carries it; empty: none checked
  bool doubles;        // whether it has a 64-bit path
  bool sameChunk;      // whether its state is VST 2.4's chunk
  int programs;
};

const OtherFormat kOtherFormats[] = {
    {"VST3", ORVEL_EQ_BUNDLE, "2.0.0", true, true, 30},
    {"CLAP", ORVEL_EQ_CLAP, "2.0.0", true, true, 0},
    {"LV2", ORVEL_EQ_LV2, "", false, false, 30},
};

class HostProgramOnFormat : public testing::TestWithParam<OtherFormat>
{
};

INSTANTIATE_TEST_SUITE_P(EveryFormat, HostProgramOnFormat, testing::ValuesIn(kOtherFormats),
                         [](const testing::TestParamInfo<OtherFormat>& test)
                         { return std::string(test.param.format); });

// Each value's normalised value is exact in a float, so the plain value a
// CLAP or LV2 host makes of it is the one the VST 2.4 module computes.
const std::vector<std::string> kExactSettings = {
    "--set", "HPF=80 Hz",    "--set", "MF 2 Freq=315 Hz", "--set", "LoShelf Level=-12.5",
    "--set", "MF Level 1=5", "--set", "Gain=-5",          "--set", "Oversample=On"};

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& then)
{
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// What --set takes for a parameter of the table, in the listing's words.
std::string AcceptedText(const EqParameterRow& row)
{
  if (row.kind == IParameter::KindContinuous)
  {
    char range[64];
    std::snprintf(range, sizeof range, "a number from %g to %g %s", row.min, row.max, row.label);
    return range;
  }
  std::string steps = "one of ";
  for (int k = 0; k < row.stepCount; ++k) steps += std::string(row.steps[k].text) + ", ";
  return steps + "or #1 to #" + std::to_string(row.stepCount);
}

TEST_P(HostProgramOnFormat, InfoNamesTheFormatTheProductAndEveryParametersTexts)
{
  const ProgramRun info = OrvelHost({"info", GetParam().path});
  ASSERT_EQ(info.status, 0) << info.err;
  const std::string presets = "presets (" + std::to_string(GetParam().programs) + ", current 0)";
  for (const std::string& expected :
       {std::string(GetParam().format), std::string("Orvel EQ"), std::string("Tarvossa Audio"),
        std::string(GetParam().version), std::string("parameters (10)"), presets})
    EXPECT_NE(info.out.find(expected), std::string::npos) << expected << "\n" << info.out;
  if (GetParam().programs)
  {
    EXPECT_NE(info.out.find("0* Default"), std::string::npos);
  }
  for (const EqParameterRow& row : kEqParameters)
  {
    const std::string line = ParameterRow(info.out, row.index);
    const std::size_t name = line.find(row.name);
    ASSERT_NE(name, std::string::npos) << row.name << "\n" << info.out;
    // The display of the default value follows the name.
    const std::string shown =
        row.kind == IParameter::KindContinuous ? "0" : row.steps[int(row.defaultValue)].text;
    std::istringstream after(line.substr(name + std::strlen(row.name)));
    std::string display;
    after >> display;
    EXPECT_EQ(display.rfind(shown.substr(0, shown.find(' ')), 0), 0u) << line;
    EXPECT_NE(line.find(AcceptedText(row)), std::string::npos) << line;
  }
}

// With the settings, and with one of the factory programs where the format
// carries them.
TEST_P(HostProgramOnFormat, RendersTheVst2ModulesBitsOnEveryPath)
{
  Audio input = MonoSine(440, 0.5, 48000, 6000);
  const std::string in = Scratch("format-in.wav");
  WriteFloatWav(in, input);
  std::vector<std::vector<std::string>> setups = {kExactSettings};
  if (GetParam().programs) setups.push_back({"--program", "7"});
  for (const std::vector<std::string>& setup : setups)
    for (bool doubles : {false, true})
    {
      if (doubles && !GetParam().doubles) continue;
      std::vector<std::string> outputs;
      for (const char* module : {ORVEL_EQ_MODULE, GetParam().path})
      {
        outputs.push_back(Scratch(std::string("format-out-") + (doubles ? "d" : "f") +
                                  std::to_string(outputs.size()) + ".wav"));
        std::vector<std::string> args = Joined({"render", module, in, outputs.back()}, setup);
        if (doubles) args.push_back("--double");
        const ProgramRun run = OrvelHost(args);
        ASSERT_EQ(run.status, 0) << run.err;
      }
      EXPECT_NE(ReadAudio(outputs[0]).samples, input.samples);
      EXPECT_EQ(Contents(outputs[0]), Contents(outputs[1]))
          << setup[0] << " " << setup[1] << (doubles ? ", double" : ", float");
    }
}

TEST_P(HostProgramOnFormat, MeasuresWhatTheVst2ModuleMeasures)
{
  std::vector<std::string> csvs, reports;
  for (const char* module : {ORVEL_EQ_MODULE, GetParam().path})
  {
    csvs.push_back(Scratch("format-response-" + std::to_string(csvs.size()) + ".csv"));
    const ProgramRun response =
        OrvelHost(Joined({"response", module, csvs.back()}, kExactSettings));
    ASSERT_EQ(response.status, 0) << response.err;
    const ProgramRun distortion =
        OrvelHost(Joined({"distortion", module, "--freq", "100"}, kExactSettings));
    ASSERT_EQ(distortion.status, 0) << distortion.err;
    reports.push_back(distortion.out);
  }
  ASSERT_FALSE(CsvRows(csvs[0]).empty());
  EXPECT_EQ(Contents(csvs[0]), Contents(csvs[1]));
  EXPECT_NE(reports[0].find("THD"), std::string::npos) << reports[0];
  EXPECT_EQ(reports[0], reports[1]);
}

TEST_P(HostProgramOnFormat, StatesMoveBetweenTheFormatsThatShareTheChunk)
{
  const std::vector<std::string> settings = {"--set", "Gain=-3", "--set", "MF 2 Freq=8000 Hz"};
  std::vector<std::string> states;
  for (const char* module : {ORVEL_EQ_MODULE, GetParam().path})
  {
    states.push_back(Scratch("format-state-" + std::to_string(states.size())));
    ASSERT_EQ(OrvelHost(Joined({"save-state", module, states.back()}, settings)).status, 0);
  }
  // A format of its own keeps its own state; the VST 2.4 chunk is not it.
  const std::string& readable = GetParam().sameChunk ? states[0] : states[1];
  if (GetParam().sameChunk)
  {
    EXPECT_EQ(Contents(states[0]), Contents(states[1]));
    EXPECT_EQ(OrvelHost({"load-state", ORVEL_EQ_MODULE, states[1]}).status, 0);
  }
  else
  {
    EXPECT_NE(OrvelHost({"load-state", GetParam().path, states[0]}).status, 0);
  }
  const ProgramRun loaded = OrvelHost({"load-state", GetParam().path, readable});
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_NE(ParameterRow(loaded.out, ParamMid2Freq).find("8000 Hz"), std::string::npos)
      << loaded.out;
  EXPECT_NE(ParameterRow(loaded.out, ParamGain).find(" -3"), std::string::npos) << loaded.out;
  for (const char* preset : {"format.fxp", "format.fxb"})
  {
    const std::string file = Scratch(preset);
    EXPECT_EQ(OrvelHost({"save-state", GetParam().path, file}).status, 2) << preset;
    ASSERT_EQ(OrvelHost({"save-state", ORVEL_EQ_MODULE, file}).status, 0) << preset;
    const ProgramRun refused = OrvelHost({"load-state", GetParam().path, file});
    EXPECT_EQ(refused.status, 2) << preset;
    EXPECT_TRUE(Contains(refused.err, "VST 2.4 state only")) << refused.err;
  }
}

// An LV2 plug-in is found by its URI on the LV2 path as well as by its bundle.
TEST(HostProgramOnLv2, FindsThePlugInByItsUri)
{
  const std::string folder = std::filesystem::path(ORVEL_EQ_LV2).parent_path().string();
  ASSERT_EQ(setenv("LV2_PATH", folder.c_str(), 1), 0);
  const ProgramRun byUri = OrvelHost({"info", lv2ports::kPluginUri});
  unsetenv("LV2_PATH");
  ASSERT_EQ(byUri.status, 0) << byUri.err;
  EXPECT_NE(byUri.out.find("LV2"), std::string::npos);
  EXPECT_NE(byUri.out.find("parameters (10)"), std::string::npos);
  EXPECT_NE(OrvelHost({"info", std::string(lv2ports::kPluginUri) + "-none"}).status, 0);
}

// An LV2 state names the plug-in it applies to; another plug-in's is refused.
TEST(HostProgramOnLv2, TakesNoStateOfAnotherPlugIn)
{
  const std::string saved = Scratch("lv2-state");
  ASSERT_EQ(OrvelHost({"save-state", ORVEL_EQ_LV2, saved, "--set", "Gain=-3"}).status, 0);
  std::string text = Contents(saved);
  const std::string uri = std::string("<") + lv2ports::kPluginUri + ">";
  const std::size_t at = text.find(uri);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, uri.size(), "<https://tarvossa.audio/plugins/another>");
  const std::string other = Scratch("lv2-other-state");
  std::ofstream(other) << text;
  const ProgramRun refused = OrvelHost({"load-state", ORVEL_EQ_LV2, other});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Contains(refused.err, "did not accept")) << refused.err;
}

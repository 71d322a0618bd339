// Program and bank files against their published layout: files the tool
// writes are read back field by field here, and files built here byte by
// byte are loaded into our plug-in, the test effect (which keeps chunks)
// and the DPF peer.
#include "host/tool/PresetFile.h"
#include "host/VstPlugin.h"
#include "tests/host/PeerPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Our plug-in's identity: the characters 7kq3, ten parameters, thirty
// programs, the first named "Default".
constexpr std::uint32_t kOrvelId = 0x376B7133;
constexpr int kOrvelParams = 10;
constexpr int kOrvelPrograms = 30;
constexpr int kGain = 8;

std::unique_ptr<VstPlugin> Load(const char* path)
{
  std::string error;
  std::unique_ptr<VstPlugin> plugin = VstPlugin::Load(path, error);
  EXPECT_TRUE(plugin) << error;
  if (plugin) plugin->Prepare(44100, 512);
  return plugin;
}

// A file built field by field, big-endian as the layout has it.
struct Built
{
  Bytes bytes;
  Built& Word(std::uint32_t value)
  {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
    return *this;
  }
  Built& Tag(const char* tag)
  {
    return Word(std::uint32_t(tag[0]) << 24 | std::uint32_t(tag[1]) << 16 |
                std::uint32_t(tag[2]) << 8 | std::uint32_t(tag[3]));
  }
  Built& Real(float value)
  {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return Word(bits);
  }
  Built& Zeros(std::size_t count)
  {
    bytes.insert(bytes.end(), count, 0);
    return *this;
  }
  Built& Name(const std::string& name)
  {
    bytes.insert(bytes.end(), name.begin(), name.end());
    return Zeros(28 - name.size());
  }
  Built& Append(const Bytes& more)
  {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
};

// fxProgram of parameter values: 56 bytes of head, then the floats.
Bytes ValuesProgram(std::uint32_t id, const std::string& name, const std::vector<float>& values)
{
  Built file;
  file.Tag("CcnK").Word(std::uint32_t(48 + 4 * values.size())).Tag("FxCk").Word(1).Word(id);
  file.Word(1).Word(std::uint32_t(values.size())).Name(name);
  for (float value : values) file.Real(value);
  return file.bytes;
}

Bytes ChunkProgram(std::uint32_t id, int params, const Bytes& chunk)
{
  Built file;
  file.Tag("CcnK").Word(std::uint32_t(52 + chunk.size())).Tag("FPCh").Word(1).Word(id);
  file.Word(1).Word(std::uint32_t(params)).Name("chunked").Word(std::uint32_t(chunk.size()));
  return file.Append(chunk).bytes;
}

// fxBank head: 28 bytes of fields and 128 reserved, where version 2 keeps the
// current program first.
Built BankHead(const char* form, std::uint32_t version, std::uint32_t id, std::size_t rest,
               std::uint32_t programs, std::uint32_t current)
{
  Built file;
  file.Tag("CcnK").Word(std::uint32_t(148 + rest)).Tag(form).Word(version).Word(id).Word(1);
  file.Word(programs);
  if (version >= 2)
    file.Word(current).Zeros(124);
  else
    file.Zeros(128);
  return file;
}

Bytes ValuesBank(std::uint32_t version, std::uint32_t current, const std::vector<Bytes>& programs)
{
  std::size_t rest = 0;
  for (const Bytes& program : programs) rest += program.size();
  Built file = BankHead("FxBk", version, kOrvelId, rest, std::uint32_t(programs.size()), current);
  for (const Bytes& program : programs) file.Append(program);
  return file.bytes;
}

std::vector<float> OrvelDefaults()
{
  // HPF Off, 35 Hz, 0 dB, 240 Hz (third of six), 0 dB, 2500 Hz (fourth of
  // seven), 0 dB, 0 dB, Gain 0 dB of -20 to 10, oversampling off.
  return {0.0f, 0.0f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f, 0.5f, 2.0f / 3.0f, 0.0f};
}

// Program k of a hand-made bank: named "take k", Gain at k / 29.
std::vector<Bytes> Takes(int count, int params)
{
  std::vector<Bytes> programs;
  for (int k = 0; k < count; ++k)
  {
    std::vector<float> values = OrvelDefaults();
    values.resize(std::size_t(params), 0.5f);
    values[kGain] = float(k) / 29.0f;
    programs.push_back(ValuesProgram(kOrvelId, "take " + std::to_string(k), values));
  }
  return programs;
}

std::uint32_t WordAt(const Bytes& bytes, std::size_t at)
{
  return std::uint32_t(bytes.at(at)) << 24 | std::uint32_t(bytes.at(at + 1)) << 16 |
         std::uint32_t(bytes.at(at + 2)) << 8 | std::uint32_t(bytes.at(at + 3));
}

float RealAt(const Bytes& bytes, std::size_t at)
{
  std::uint32_t bits = WordAt(bytes, at);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

std::string TextAt(const Bytes& bytes, std::size_t at, std::size_t size)
{
  std::string text(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size));
  return text.substr(0, text.find('\0'));
}

std::vector<float> Parameters(VstPlugin& plugin)
{
  std::vector<float> values;
  for (int i = 0; i < plugin.NumParams(); ++i) values.push_back(plugin.GetParameter(i));
  return values;
}

} // namespace

TEST(PresetFile, WritesAPlugInWithoutChunksAsItsParameterValues)
{
  std::unique_ptr<VstPlugin> plugin = Load(ORVEL_EQ_MODULE);
  ASSERT_TRUE(plugin);
  plugin->SetParameter(kGain, 0.55f);
  plugin->SetParameter(0, 0.4f);
  plugin->SetProgramName("Bright");
  std::vector<float> expected = OrvelDefaults();
  expected[kGain] = 0.55f;
  expected[0] = 0.4f;

  Bytes program = PresetFile::Write(*plugin, PresetForm::Program);
  ASSERT_EQ(program.size(), 56u + 4 * kOrvelParams);
  EXPECT_EQ(TextAt(program, 0, 4), "CcnK");
  EXPECT_EQ(WordAt(program, 4), program.size() - 8);
  EXPECT_EQ(TextAt(program, 8, 4), "FxCk");
  EXPECT_EQ(WordAt(program, 12), 1u);
  EXPECT_EQ(WordAt(program, 16), kOrvelId);
  EXPECT_EQ(WordAt(program, 24), std::uint32_t(kOrvelParams));
  EXPECT_EQ(TextAt(program, 28, 28), "Bright");
  for (int i = 0; i < kOrvelParams; ++i)
    EXPECT_NEAR(RealAt(program, 56 + 4 * std::size_t(i)), expected[std::size_t(i)], 1e-6) << i;

  Bytes bank = PresetFile::Write(*plugin, PresetForm::Bank);
  std::size_t programBytes = 56 + 4 * kOrvelParams;
  ASSERT_EQ(bank.size(), 156 + kOrvelPrograms * programBytes);
  EXPECT_EQ(TextAt(bank, 0, 4), "CcnK");
  EXPECT_EQ(WordAt(bank, 4), bank.size() - 8);
  EXPECT_EQ(TextAt(bank, 8, 4), "FxBk");
  EXPECT_EQ(WordAt(bank, 16), kOrvelId);
  EXPECT_EQ(WordAt(bank, 24), std::uint32_t(kOrvelPrograms));
  EXPECT_EQ(WordAt(bank, 28), 0u); // the current program
  for (std::size_t p = 0; p < std::size_t(kOrvelPrograms); ++p)
  {
    std::size_t at = 156 + p * programBytes;
    EXPECT_EQ(TextAt(bank, at + 8, 4), "FxCk") << p;
    EXPECT_EQ(WordAt(bank, at + 4), programBytes - 8) << p;
  }
  EXPECT_EQ(TextAt(bank, 156 + 28, 28), "Bright");
  EXPECT_NEAR(RealAt(bank, 156 + 56 + 4 * kGain), 0.55f, 1e-6);

  std::unique_ptr<VstPlugin> other = Load(ORVEL_EQ_MODULE);
  ASSERT_TRUE(other);
  std::string error;
  ASSERT_EQ(PresetFile::Load(*other, PresetForm::Program, program, error), PresetOutcome::Loaded)
      << error;
  EXPECT_EQ(other->ProgramName(), "Bright");
  EXPECT_EQ(other->ParameterDisplay(kGain), "-3.5");
  EXPECT_EQ(other->ParameterDisplay(0), "50 Hz");
}

TEST(PresetFile, LoadsAHandMadeBankIntoEveryProgramAndSelectsItsCurrentOne)
{
  struct Case
  {
    std::uint32_t version;
    std::uint32_t current;
    int selected; // a version 1 bank names no current program
  };
  for (const Case c : {Case{2, 7, 7}, Case{1, 7, 0}})
  {
    std::unique_ptr<VstPlugin> plugin = Load(ORVEL_EQ_MODULE);
    ASSERT_TRUE(plugin);
    std::string error;
    Bytes bank = ValuesBank(c.version, c.current, Takes(kOrvelPrograms, kOrvelParams));
    ASSERT_EQ(PresetFile::Load(*plugin, PresetForm::Bank, bank, error), PresetOutcome::Loaded)
        << error;
    EXPECT_EQ(plugin->Program(), c.selected);
    EXPECT_NEAR(plugin->GetParameter(kGain), float(c.selected) / 29.0f, 1e-6);
    for (int k = 0; k < kOrvelPrograms; ++k)
      EXPECT_EQ(plugin->ProgramNameIndexed(k), "take " + std::to_string(k)) << k;
    plugin->SetProgram(12);
    EXPECT_NEAR(plugin->GetParameter(kGain), 12.0f / 29.0f, 1e-6);
  }
}

TEST(PresetFile, APlugInWithChunksTravelsAsItsChunk)
{
  // The test effect's chunk is its two normalised values as native floats.
  std::unique_ptr<VstPlugin> fake = Load(ORVEL_FAKE_EFFECT);
  ASSERT_TRUE(fake);
  fake->SetParameter(0, 0.25f);
  fake->SetParameter(1, 1.0f);
  const float values[2] = {0.25f, 1.0f};
  Bytes chunk(8);
  std::memcpy(chunk.data(), values, 8);

  // A program's chunk size stands after 56 bytes of head, a bank's after 156;
  // the count is of parameters in a program, of programs in a bank.
  struct Form
  {
    PresetForm form;
    const char* tag;
    std::size_t sizeAt;
    std::uint32_t count;
  };
  std::uint32_t fakeId = 0;
  for (const Form f :
       {Form{PresetForm::Program, "FPCh", 56, 2}, Form{PresetForm::Bank, "FBCh", 156, 1}})
  {
    Bytes file = PresetFile::Write(*fake, f.form);
    ASSERT_EQ(file.size(), f.sizeAt + 4 + 8) << f.tag;
    EXPECT_EQ(TextAt(file, 0, 4), "CcnK");
    EXPECT_EQ(WordAt(file, 4), file.size() - 8);
    EXPECT_EQ(TextAt(file, 8, 4), f.tag);
    EXPECT_EQ(TextAt(file, 16, 4), "Fake");
    EXPECT_EQ(WordAt(file, 24), f.count);
    EXPECT_EQ(WordAt(file, f.sizeAt), 8u);
    EXPECT_EQ(Bytes(file.begin() + std::ptrdiff_t(f.sizeAt + 4), file.end()), chunk);
    fakeId = WordAt(file, 16);
  }

  const float loaded[2] = {0.75f, 0.0f};
  Bytes other(8);
  std::memcpy(other.data(), loaded, 8);
  Bytes handBank = BankHead("FBCh", 2, fakeId, 12, 1, 0).Word(8).Append(other).bytes;
  for (auto [form, file] : {std::make_pair(PresetForm::Program, ChunkProgram(fakeId, 2, other)),
                            std::make_pair(PresetForm::Bank, handBank)})
  {
    fake->SetParameter(0, 0.5f);
    std::string error;
    ASSERT_EQ(PresetFile::Load(*fake, form, file, error), PresetOutcome::Loaded) << error;
    EXPECT_EQ(Parameters(*fake), std::vector<float>(loaded, loaded + 2));
  }
}

TEST(PresetFile, RefusesFilesItCannotReadOrOfAnotherPlugInAndChangesNothing)
{
  std::vector<float> defaults = OrvelDefaults();
  std::vector<float> tooFew(defaults.begin(), defaults.end() - 1);
  Bytes good = ValuesProgram(kOrvelId, "good", defaults);
  Bytes cut(good.begin(), good.end() - 4);
  Bytes outOfRange = ValuesProgram(kOrvelId, "loud", defaults);
  outOfRange[56 + 4 * kGain] = 0x3F;
  outOfRange[57 + 4 * kGain] = 0xC0; // 1.5
  std::vector<Bytes> lastTooLong = Takes(kOrvelPrograms - 1, kOrvelParams);
  lastTooLong.push_back(Takes(1, kOrvelParams + 1)[0]);
  Bytes bank = ValuesBank(2, 0, Takes(kOrvelPrograms, kOrvelParams));
  Bytes cutBank(bank.begin(), bank.begin() + 156 + 10 * 96 + 50);
  Bytes riff = good;
  std::memcpy(riff.data(), "RIFF", 4);
  struct Case
  {
    const char* what;
    PresetForm form;
    Bytes file;
    PresetOutcome outcome;
  };
  const Case cases[] = {
      {"another ID", PresetForm::Program, ValuesProgram(0x44334551, "peer", defaults),
       PresetOutcome::ForAnotherPlugin},
      {"nine values", PresetForm::Program, ValuesProgram(kOrvelId, "nine", tooFew),
       PresetOutcome::ForAnotherPlugin},
      {"29 programs", PresetForm::Bank, ValuesBank(2, 0, Takes(kOrvelPrograms - 1, kOrvelParams)),
       PresetOutcome::ForAnotherPlugin},
      {"the last program with 11 values", PresetForm::Bank, ValuesBank(2, 0, lastTooLong),
       PresetOutcome::ForAnotherPlugin},
      {"a chunk for a plug-in without chunks", PresetForm::Program,
       ChunkProgram(kOrvelId, kOrvelParams, Bytes(88, 0)), PresetOutcome::ForAnotherPlugin},
      {"a program cut short", PresetForm::Program, cut, PresetOutcome::Unreadable},
      {"a bank cut short", PresetForm::Bank, cutBank, PresetOutcome::Unreadable},
      {"no CcnK", PresetForm::Program, riff, PresetOutcome::Unreadable},
      {"a value of 1.5", PresetForm::Program, outOfRange, PresetOutcome::Unreadable},
      {"a bank as a program", PresetForm::Program, bank, PresetOutcome::Unreadable},
      {"a program as a bank", PresetForm::Bank, good, PresetOutcome::Unreadable},
      {"nothing", PresetForm::Bank, Bytes(), PresetOutcome::Unreadable},
  };
  for (const Case& c : cases)
  {
    std::unique_ptr<VstPlugin> plugin = Load(ORVEL_EQ_MODULE);
    ASSERT_TRUE(plugin);
    plugin->SetProgram(3);
    plugin->SetProgramName("before");
    plugin->SetParameter(kGain, 0.25f);
    std::vector<float> before = Parameters(*plugin);
    std::string error;
    EXPECT_EQ(PresetFile::Load(*plugin, c.form, c.file, error), c.outcome) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(Parameters(*plugin), before) << c.what;
    EXPECT_EQ(plugin->Program(), 3) << c.what;
    for (int k = 0; k < kOrvelPrograms; ++k)
      EXPECT_NE(plugin->ProgramNameIndexed(k).rfind("take", 0), 0u) << c.what;
    EXPECT_EQ(plugin->ProgramName(), "before") << c.what;
  }
}

TEST(PresetFile, MovesThePeersParameterValuesAndRefusesThemForOurPlugIn)
{
  if (!PeerPluginInstalled()) GTEST_SKIP() << PeerPluginMissing();
  std::unique_ptr<VstPlugin> peer = Load(kPeerPlugin);
  ASSERT_TRUE(peer);
  ASSERT_FALSE(peer->HasFlag(effFlagsProgramChunks));
  peer->SetParameter(0, 0.75f);
  peer->SetParameter(3, 0.25f);
  for (PresetForm form : {PresetForm::Program, PresetForm::Bank})
  {
    Bytes file = PresetFile::Write(*peer, form);
    EXPECT_EQ(WordAt(file, 16), std::uint32_t(peer->UniqueId()));
    std::unique_ptr<VstPlugin> other = Load(kPeerPlugin);
    ASSERT_TRUE(other);
    std::string error;
    ASSERT_EQ(PresetFile::Load(*other, form, file, error), PresetOutcome::Loaded) << error;
    EXPECT_EQ(Parameters(*other), Parameters(*peer));

    std::unique_ptr<VstPlugin> orvel = Load(ORVEL_EQ_MODULE);
    ASSERT_TRUE(orvel);
    EXPECT_EQ(PresetFile::Load(*orvel, form, file, error), PresetOutcome::ForAnotherPlugin);
    EXPECT_EQ(Parameters(*orvel), OrvelDefaults());
  }
}

#include "host/tool/PresetFile.h"

#include "host/VstPlugin.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>

namespace
{

constexpr VstInt32 kChunkMagic = VstFourChars('C', 'c', 'n', 'K');
constexpr VstInt32 kProgramValues = VstFourChars('F', 'x', 'C', 'k');
constexpr VstInt32 kProgramChunk = VstFourChars('F', 'P', 'C', 'h');
constexpr VstInt32 kBankValues = VstFourChars('F', 'x', 'B', 'k');
constexpr VstInt32 kBankChunk = VstFourChars('F', 'B', 'C', 'h');
constexpr VstInt32 kProgramVersion = 1;
// Version 2 of a bank keeps the current program in its reserved area.
constexpr VstInt32 kBankVersion = 2;
constexpr std::size_t kNameBytes = 28;
constexpr std::size_t kBankReserved = 128;
// Everything before byteSize: chunkMagic and byteSize itself.
constexpr std::size_t kLeadBytes = 8;

class BigEndianWriter
{
public:
  void Int(VstInt32 value)
  {
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(std::uint8_t(std::uint32_t(value) >> shift));
  }
  void Float(float value)
  {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Int(VstInt32(bits));
  }
  void Text(const std::string& text, std::size_t size)
  {
    std::size_t kept = std::min(text.size(), size - 1); // NUL-terminated within the field
    bytes.insert(bytes.end(), text.begin(), text.begin() + std::ptrdiff_t(kept));
    bytes.insert(bytes.end(), size - kept, 0);
  }
  void Bytes(const std::vector<std::uint8_t>& data)
  {
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  // byteSize counts what follows it.
  void CloseSize(std::size_t start)
  {
    std::uint32_t size = std::uint32_t(bytes.size() - start - kLeadBytes);
    for (int i = 0; i < 4; ++i)
      bytes[start + 4 + std::size_t(i)] = std::uint8_t(size >> (24 - 8 * i));
  }
  std::size_t Size() const { return bytes.size(); }
  std::vector<std::uint8_t> bytes;
};

class BigEndianReader
{
public:
  explicit BigEndianReader(const std::vector<std::uint8_t>& data) : bytes(data) {}

  std::optional<VstInt32> Int()
  {
    if (bytes.size() - at < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | bytes[at++];
    return VstInt32(value);
  }
  std::optional<float> Float()
  {
    std::optional<VstInt32> bits = Int();
    if (!bits) return std::nullopt;
    float value;
    std::memcpy(&value, &*bits, 4);
    return value;
  }
  std::optional<std::string> Text(std::size_t size)
  {
    if (bytes.size() - at < size) return std::nullopt;
    const char* begin = reinterpret_cast<const char*>(bytes.data() + at);
    at += size;
    return std::string(begin, strnlen(begin, size));
  }
  std::optional<std::vector<std::uint8_t>> Bytes(std::size_t size)
  {
    if (bytes.size() - at < size) return std::nullopt;
    at += size;
    return std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(at - size),
                                     bytes.begin() + std::ptrdiff_t(at));
  }

private:
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;
};

std::string Tag(VstInt32 id)
{
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char((std::uint32_t(id) >> shift) & 0xFF);
  return text;
}

bool KeepsChunks(VstPlugin& plugin)
{
  return plugin.HasFlag(effFlagsProgramChunks);
}

// chunkMagic, byteSize to be filled in, the form, its version, the ID.
std::size_t StartRecord(BigEndianWriter& out, VstPlugin& plugin, VstInt32 form, VstInt32 version)
{
  std::size_t start = out.Size();
  out.Int(kChunkMagic);
  out.Int(0);
  out.Int(form);
  out.Int(version);
  out.Int(plugin.UniqueId());
  out.Int(plugin.Version());
  return start;
}

void WriteProgram(BigEndianWriter& out, VstPlugin& plugin)
{
  bool chunk = KeepsChunks(plugin);
  std::size_t start =
      StartRecord(out, plugin, chunk ? kProgramChunk : kProgramValues, kProgramVersion);
  out.Int(plugin.NumParams());
  out.Text(plugin.ProgramName(), kNameBytes);
  if (chunk)
  {
    std::vector<std::uint8_t> data = plugin.GetChunk(ChunkKind::Program);
    out.Int(VstInt32(data.size()));
    out.Bytes(data);
  }
  else
  {
    for (int i = 0; i < plugin.NumParams(); ++i) out.Float(plugin.GetParameter(i));
  }
  out.CloseSize(start);
}

void WriteBank(BigEndianWriter& out, VstPlugin& plugin)
{
  bool chunk = KeepsChunks(plugin);
  int current = plugin.Program();
  std::size_t start = StartRecord(out, plugin, chunk ? kBankChunk : kBankValues, kBankVersion);
  out.Int(plugin.NumPrograms());
  out.Int(current);
  out.Bytes(std::vector<std::uint8_t>(kBankReserved - 4, 0));
  if (chunk)
  {
    std::vector<std::uint8_t> data = plugin.GetChunk(ChunkKind::Bank);
    out.Int(VstInt32(data.size()));
    out.Bytes(data);
  }
  else
  {
    // Each program as the plug-in gives it when it is the current one.
    for (int p = 0; p < plugin.NumPrograms(); ++p)
    {
      plugin.SetProgram(p);
      WriteProgram(out, plugin);
    }
    plugin.SetProgram(current);
  }
  out.CloseSize(start);
}

// One record read and checked against the plug-in; what it holds.
struct Record
{
  VstInt32 form = 0;
  VstInt32 version = 0;
  VstInt32 count = 0; // parameters of a program, programs of a bank
  std::string name;
  int current = 0;
  std::vector<float> values;
  std::vector<std::uint8_t> chunk;
};

class RecordReader
{
public:
  RecordReader(VstPlugin& loaded, std::string& message) : plugin(loaded), error(message) {}

  PresetOutcome Header(BigEndianReader& in, Record& record, bool bank)
  {
    std::optional<VstInt32> magic = in.Int();
    in.Int(); // byteSize: the reader's bounds check what it would
    std::optional<VstInt32> form = in.Int(), version = in.Int(), id = in.Int();
    in.Int(); // the plug-in's version: a newer plug-in reads an older file
    std::optional<VstInt32> count = in.Int();
    if (!count || *magic != kChunkMagic)
      return Unreadable(bank ? "is not a VST bank file" : "is not a VST program file");
    bool known = bank ? (*form == kBankValues || *form == kBankChunk)
                      : (*form == kProgramValues || *form == kProgramChunk);
    if (!known)
      return Unreadable("holds a '" + Tag(*form) + "' record, not a " +
                        (bank ? "bank (FxBk, FBCh)" : "program (FxCk, FPCh)"));
    if (*id != plugin.UniqueId())
      return Other("is for the plug-in with the unique ID '" + Tag(*id) + "', not '" +
                   Tag(plugin.UniqueId()) + "'");
    record.form = *form;
    record.version = *version;
    record.count = *count;
    return PresetOutcome::Loaded;
  }

  PresetOutcome Program(BigEndianReader& in, Record& record)
  {
    PresetOutcome outcome = Header(in, record, false);
    if (outcome != PresetOutcome::Loaded) return outcome;
    std::optional<std::string> name = in.Text(kNameBytes);
    if (!name) return Unreadable("is cut short");
    record.name = *name;
    if (record.form == kProgramChunk) return Chunk(in, record);
    if (record.count != plugin.NumParams())
      return Other("holds " + std::to_string(record.count) + " parameter values; the plug-in has " +
                   std::to_string(plugin.NumParams()));
    for (VstInt32 i = 0; i < record.count; ++i)
    {
      std::optional<float> value = in.Float();
      if (!value) return Unreadable("is cut short");
      if (!(*value >= 0.0f && *value <= 1.0f))
        return Unreadable("holds the value " + std::to_string(*value) + ", outside 0 to 1");
      record.values.push_back(*value);
    }
    return PresetOutcome::Loaded;
  }

  PresetOutcome Bank(BigEndianReader& in, Record& record, std::vector<Record>& programs)
  {
    PresetOutcome outcome = Header(in, record, true);
    if (outcome != PresetOutcome::Loaded) return outcome;
    std::optional<std::vector<std::uint8_t>> reserved = in.Bytes(kBankReserved);
    if (!reserved) return Unreadable("is cut short");
    if (record.version >= kBankVersion)
    {
      BigEndianReader current(*reserved);
      record.current = *current.Int();
    }
    if (record.form == kBankChunk) return Chunk(in, record);
    if (record.count != plugin.NumPrograms())
      return Other("holds " + std::to_string(record.count) + " programs; the plug-in has " +
                   std::to_string(plugin.NumPrograms()));
    if (record.current < 0 || record.current >= record.count) record.current = 0;
    programs.resize(std::size_t(record.count));
    for (Record& program : programs)
    {
      outcome = Program(in, program);
      if (outcome != PresetOutcome::Loaded) return outcome;
      if (program.form == kProgramChunk)
        return Unreadable("holds a program chunk inside a bank of parameter values");
    }
    return PresetOutcome::Loaded;
  }

private:
  PresetOutcome Chunk(BigEndianReader& in, Record& record)
  {
    if (!KeepsChunks(plugin))
      return Other("holds a state chunk; the plug-in keeps its state in its parameters");
    std::optional<VstInt32> size = in.Int();
    std::optional<std::vector<std::uint8_t>> data;
    if (size && *size >= 0) data = in.Bytes(std::size_t(*size));
    if (!data) return Unreadable("is cut short");
    record.chunk = *data;
    return PresetOutcome::Loaded;
  }

  PresetOutcome Unreadable(const std::string& why)
  {
    error = why;
    return PresetOutcome::Unreadable;
  }
  PresetOutcome Other(const std::string& why)
  {
    error = why;
    return PresetOutcome::ForAnotherPlugin;
  }

  VstPlugin& plugin;
  std::string& error;
};

void ApplyValues(VstPlugin& plugin, const Record& program)
{
  plugin.SetProgramName(program.name);
  for (std::size_t i = 0; i < program.values.size(); ++i)
    plugin.SetParameter(int(i), program.values[i]);
}

PresetOutcome ApplyChunk(VstPlugin& plugin, ChunkKind kind, const Record& record,
                         std::string& error)
{
  if (plugin.SetChunk(kind, record.chunk) != 0) return PresetOutcome::Loaded;
  error = "holds a chunk the plug-in did not accept";
  return PresetOutcome::NotTaken;
}

} // namespace

std::optional<PresetForm> PresetFile::FormOf(const std::string& path)
{
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (extension == ".fxp") return PresetForm::Program;
  if (extension == ".fxb") return PresetForm::Bank;
  return std::nullopt;
}

std::vector<std::uint8_t> PresetFile::Write(VstPlugin& plugin, PresetForm form)
{
  BigEndianWriter out;
  if (form == PresetForm::Program)
    WriteProgram(out, plugin);
  else
    WriteBank(out, plugin);
  return out.bytes;
}

PresetOutcome PresetFile::Load(VstPlugin& plugin, PresetForm form,
                               const std::vector<std::uint8_t>& bytes, std::string& error)
{
  BigEndianReader in(bytes);
  RecordReader reader(plugin, error);
  Record record;
  if (form == PresetForm::Program)
  {
    PresetOutcome outcome = reader.Program(in, record);
    if (outcome != PresetOutcome::Loaded) return outcome;
    if (record.form == kProgramChunk)
    {
      plugin.SetProgramName(record.name);
      return ApplyChunk(plugin, ChunkKind::Program, record, error);
    }
    ApplyValues(plugin, record);
    return PresetOutcome::Loaded;
  }
  std::vector<Record> programs;
  PresetOutcome outcome = reader.Bank(in, record, programs);
  if (outcome != PresetOutcome::Loaded) return outcome;
  if (record.form == kBankChunk) return ApplyChunk(plugin, ChunkKind::Bank, record, error);
  for (std::size_t p = 0; p < programs.size(); ++p)
  {
    plugin.SetProgram(int(p));
    ApplyValues(plugin, programs[p]);
  }
  plugin.SetProgram(record.current);
  return PresetOutcome::Loaded;
}

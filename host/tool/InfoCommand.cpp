#include "host/tool/InfoCommand.h"

#include "host/VstPlugin.h"
#include "host/tool/ExitStatus.h"
#include "host/tool/Listing.h"
#include "host/tool/PluginSetup.h"

#include <cctype>
#include <sstream>

namespace
{

struct NamedNumber
{
  long long number;
  const char* name;
};

const NamedNumber kFlagNames[] = {
    {effFlagsHasEditor, "HasEditor"},
    {effFlagsHasClip, "HasClip"},
    {effFlagsHasVu, "HasVu"},
    {effFlagsCanMono, "CanMono"},
    {effFlagsCanReplacing, "CanReplacing"},
    {effFlagsProgramChunks, "ProgramChunks"},
    {effFlagsIsSynth, "IsSynth"},
    {effFlagsNoSoundInStop, "NoSoundInStop"},
    {effFlagsExtIsAsync, "ExtIsAsync"},
    {effFlagsExtHasBuffer, "ExtHasBuffer"},
    {effFlagsCanDoubleReplacing, "CanDoubleReplacing"},
};

const NamedNumber kCategoryNames[] = {
    {kPlugCategUnknown, "unknown"},
    {kPlugCategEffect, "effect"},
    {kPlugCategSynth, "synth"},
    {kPlugCategAnalysis, "analysis"},
    {kPlugCategMastering, "mastering"},
    {kPlugCategSpacializer, "spatialiser"},
    {kPlugCategRoomFx, "room effect"},
    {kPlugSurroundFx, "surround effect"},
    {kPlugCategRestoration, "restoration"},
    {kPlugCategOfflineProcess, "offline process"},
    {kPlugCategShell, "shell"},
    {kPlugCategGenerator, "generator"},
};

std::string Hex(long long number)
{
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << number;
  return text.str();
}

std::string FlagNames(VstInt32 flags)
{
  std::string names;
  for (const NamedNumber& flag : kFlagNames)
  {
    if (flags & flag.number) names += std::string(names.empty() ? "" : " ") + flag.name;
  }
  return names.empty() ? "none" : names;
}

std::string CategoryName(VstIntPtr category)
{
  for (const NamedNumber& c : kCategoryNames)
  {
    if (c.number == category) return c.name;
  }
  return "not known";
}

// The four characters of an ID when they are all printable.
std::string FourCharacters(VstInt32 id)
{
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    char c = char((std::uint32_t(id) >> shift) & 0xFF);
    if (!std::isprint(static_cast<unsigned char>(c))) return "";
    text += c;
  }
  return "'" + text + "' ";
}

} // namespace

InfoCommand::InfoCommand(const Options& given, std::ostream& output, std::ostream& errors,
                         std::ostream& noted)
  : options(given), out(output), err(errors), notes(noted)
{
}

int InfoCommand::Run()
{
  int status = kExitSuccess;
  std::unique_ptr<HostedPlugin> plugin =
      PluginSetup::Start(options.module, options.settings, PluginSetup::kDefaultSampleRate,
                         PluginSetup::kDefaultBlockSize, err, notes, status);
  if (!plugin) return status;
  if (auto* vst = dynamic_cast<VstPlugin*>(plugin.get()))
  {
    PrintRecord(*vst);
    PrintNames(*vst);
  }
  else
  {
    PrintIdentity(*plugin);
  }
  out << '\n';
  Listing::Parameters(out, *plugin, Listing::Takes::Shown);
  out << '\n';
  Listing::Presets(out, *plugin);
  return kExitSuccess;
}

void InfoCommand::PrintRecord(VstPlugin& plugin)
{
  const AEffect& e = plugin.Effect();
  Listing::Field(out, "module", plugin.Module().Path());
  Listing::Field(out, "entry", plugin.Module().EntryName());
  Listing::Field(out, "magic", FourCharacters(e.magic) + Hex(e.magic));
  Listing::Field(out, "unique ID", FourCharacters(e.uniqueID) + Hex(e.uniqueID));
  Listing::Field(out, "version", std::to_string(e.version));
  Listing::Field(out, "inputs", std::to_string(e.numInputs));
  Listing::Field(out, "outputs", std::to_string(e.numOutputs));
  Listing::Field(out, "parameters", std::to_string(e.numParams));
  Listing::Field(out, "programs", std::to_string(e.numPrograms));
  Listing::Field(out, "flags", Hex(e.flags) + " (" + FlagNames(e.flags) + ")");
  Listing::Field(out, "initial delay", std::to_string(e.initialDelay));
  std::ostringstream ratio;
  ratio << e.ioRatio;
  Listing::Field(out, "io ratio", ratio.str());
}

void InfoCommand::PrintIdentity(HostedPlugin& plugin)
{
  Listing::Field(out, "module", options.module);
  Listing::Field(out, "format", plugin.FormatName());
  Listing::Field(out, "name", plugin.Name());
  Listing::Field(out, "vendor", plugin.Vendor());
  Listing::Field(out, "version", plugin.VersionText());
  Listing::Field(out, "inputs", std::to_string(plugin.InputCount()));
  Listing::Field(out, "outputs", std::to_string(plugin.OutputCount()));
  Listing::Field(out, "parameters", std::to_string(plugin.ParameterCount()));
  Listing::Field(out, "programs", std::to_string(plugin.ProgramCount()));
}

void InfoCommand::PrintNames(VstPlugin& plugin)
{
  Listing::Field(out, "effect name", plugin.EffectName());
  Listing::Field(out, "vendor", plugin.VendorString());
  Listing::Field(out, "product", plugin.ProductString());
  Listing::Field(out, "vendor version", std::to_string(plugin.VendorVersion()));
  Listing::Field(out, "VST version", std::to_string(plugin.VstVersion()));
  VstIntPtr category = plugin.PlugCategory();
  Listing::Field(out, "category", std::to_string(category) + " (" + CategoryName(category) + ")");
}

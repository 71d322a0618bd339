// The program (.fxp) and bank (.fxb) files that VST 2.4 hosts exchange, in
// their published big-endian layout. A plug-in that says it keeps its state
// in chunks is saved as its chunk (FPCh, FBCh), any other as its parameter
// values (FxCk, FxBk); both carry the plug-in's unique ID.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class VstPlugin;

enum class PresetForm
{
  Program,
  Bank
};

enum class PresetOutcome
{
  Loaded,
  Unreadable,       // not a program or bank file, or cut short
  ForAnotherPlugin, // another unique ID, parameter count or program count
  NotTaken          // the plug-in refused the chunk
};

class PresetFile
{
public:
  // The form a file's name chooses (.fxp, .fxb, any case); none for any
  // other name, which holds the raw state.
  static std::optional<PresetForm> FormOf(const std::string& path);
  static std::vector<std::uint8_t> Write(VstPlugin& plugin, PresetForm form);
  // The file is checked whole before anything reaches the plug-in, so an
  // outcome other than Loaded (short of NotTaken) leaves it as it was.
  static PresetOutcome Load(VstPlugin& plugin, PresetForm form,
                            const std::vector<std::uint8_t>& bytes, std::string& error);
};
